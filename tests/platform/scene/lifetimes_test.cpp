// Lifetimes: routines tied to every component they run in, guards, polite stops, Ref<T>, owner-scoped
// callbacks, per-world systems and the indexed queries that replace tree walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/multicast.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// A component whose member routines read its own state, as a dialog's do.
class Dialog : public Component {
public:
    bool open = true;
    // Points to a counter in the test, so it can still be read once the dialog is freed. It must
    // be set before WaitClosed starts.
    int* reads = nullptr;
    // The predicate captures this, so a test of it after the dialog is freed would read freed
    // memory.
    Routine WaitClosed() {
        co_await Wait::WhileLocal([this] {
            ++*reads;
            return open;
        });
    }
};

class Caller : public Component {
public:
    std::vector<std::string> log;
    // Awaits a routine of another component, so the one running routine depends on two lifetimes:
    // its owner's and the dialog's.
    Routine Show(Dialog* dialog) {
        log.push_back("shown");
        // Made before the wait, so it runs however the routine ends; the "after" entry needs a
        // real resume. The two together tell a stop from an end.
        Defer ended{[this] { log.push_back("guard"); }};
        co_await dialog->WaitClosed();
        log.push_back("after");
    }
};

TEST(RoutineLifetimes, AwaitingAMemberOfADestroyedComponentStopsTheRoutineInsteadOfResumingIt) {
    Engine e;
    int reads = 0;
    auto* dialog = e.Create("dialog")->AddComponent<Dialog>();
    dialog->reads = &reads;
    auto* caller = e.Create("caller")->AddComponent<Caller>();
    RoutineHandle h = caller->StartRoutine(caller->Show(dialog));
    e.Step(2);
    ASSERT_TRUE(h.IsRunning());
    const int readsBefore = reads;
    Destroy(&dialog->GetObject());
    // Destruction is only queued above. The first step still tests the predicate once, then frees
    // the dialog at the end of the frame; the other two must not read it.
    e.Step(3);  // the predicate would read the freed dialog here (ASan)
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(reads, readsBefore + 1) << "read once more in the frame of the destroy, never after";
    EXPECT_EQ(caller->log, (std::vector<std::string>{"shown", "guard"})) << "stopped, not resumed";
}

// The predicate reads just the flag. Naming the component in the wait ties the wait to that
// component's life even though nothing is read from it.
Routine WaitOn(const bool* flag, Component* watched, int* ends) {
    co_await Wait::Until(*watched, [flag] { return *flag; });
    ++*ends;
}

TEST(RoutineLifetimes, AWaitWatchingAComponentStopsWhenThatComponentIsDestroyed) {
    Engine e;
    bool flag = false;
    int ends = 0;
    auto* other = e.Create("other")->AddComponent<Dialog>();
    auto* owner = e.Create("owner")->AddComponent<Caller>();
    RoutineHandle h = owner->StartRoutine(WaitOn(&flag, other, &ends));
    e.Step(1);
    Destroy(other);
    e.Step(1);
    EXPECT_FALSE(h.IsRunning());
    // Would have ended the wait had the routine still been there, so ends staying at 0 shows it
    // was dropped and not just delayed.
    flag = true;
    e.Step(2);
    EXPECT_EQ(ends, 0);
}

// The loop has no other way out than a request, and i counts the frame waits that have ended.
Routine Polite(std::vector<std::string>* log) {
    for (int i = 0;; ++i) {
        if (co_await StopRequested()) {
            log->push_back("wound up after " + std::to_string(i));
            co_return;
        }
        co_await Wait::Frame();
    }
}

Routine WaitsForTheRequest(std::vector<std::string>* log) {
    co_await Wait::UntilStopRequested();
    log->push_back("asked");
}

TEST(RoutineLifetimes, ARequestedStopLetsTheRoutineEndItselfWhileAHardStopDoesNot) {
    Engine e;
    std::vector<std::string> log;
    auto* owner = e.Create("owner")->AddComponent<Caller>();
    RoutineHandle polite = owner->StartRoutine(Polite(&log));
    RoutineHandle waiting = owner->StartRoutine(WaitsForTheRequest(&log));
    // Polite checks once at its start with i = 0, and three steps bring i to 3. The request is
    // then seen in the fourth step, after i has become 4, which gives "wound up after 4".
    e.Step(3);
    polite.RequestStop();
    waiting.RequestStop();
    EXPECT_TRUE(polite.IsRunning()) << "a request only asks";
    EXPECT_TRUE(polite.StopRequested());
    e.Step(1);
    EXPECT_FALSE(polite.IsRunning());
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"wound up after 4", "asked"}));

    // The routine is suspended in its first frame wait when it is stopped, so it does not get to
    // test for a request and writes nothing.
    RoutineHandle hard = owner->StartRoutine(Polite(&log));
    hard.Stop();
    EXPECT_FALSE(hard.IsRunning());
    EXPECT_EQ(log.size(), 2u) << "a hard stop runs no more of the routine";
}

Routine Changes(bool* state) {
    *state = true;
    // Must come before the wait: a stop destroys the frame there, and code placed after the wait
    // would not run.
    Defer restore{[state] { *state = false; }};
    co_await Wait::Seconds(10.0);
}

TEST(RoutineLifetimes, AGuardRestoresStateWhenTheRoutineIsStoppedByItsOwnerBeingDisabled) {
    Engine e;
    bool state = false;
    auto* owner = e.Create("owner")->AddComponent<Caller>();
    owner->StartRoutine(Changes(&state));
    e.Step(2);
    ASSERT_TRUE(state);
    // No step follows, since the routine is stopped and its guard run inside this call.
    owner->SetEnabled(false);
    EXPECT_FALSE(state);
}

TEST(Refs, AreEmptyOnceTheTargetIsQueuedForDestructionAndNeverResolveInAnotherWorld) {
    // Declared outside the engine's scope so that the refs outlive the world their targets were
    // in.
    Ref<Object> objectRef;
    Ref<Dialog> componentRef;
    {
        Engine e;
        Object* o = e.Create("o");
        auto* d = o->AddComponent<Dialog>();
        objectRef = o;
        componentRef = d;
        EXPECT_EQ(objectRef.Get(), o);
        EXPECT_EQ(componentRef.Get(), d);
        Destroy(d);
        EXPECT_EQ(componentRef.Get(), nullptr) << "queued counts as gone";
        // Only the component was destroyed; its object and the ref to it are unaffected.
        EXPECT_EQ(objectRef.Get(), o);
        e.Step(1);
        EXPECT_EQ(componentRef.Get(), nullptr);
        // Tells a ref whose target is gone from one that was never given a target, as Get returns
        // null for both.
        EXPECT_TRUE(componentRef.WasSet());
    }
    Engine next;
    next.Create("o");  // the same object id in a new world
    // The id alone would find the new object, so a ref has to tell the worlds apart as well.
    EXPECT_EQ(objectRef.Get(), nullptr);
}

class Listener : public Component {
public:
    int* calls = nullptr;
};

TEST(Subscriptions, ASubscriberFreedBeforeItsSourceIsNeverCalled) {
    Engine e;
    int calls = 0;
    Multicast<int> source;
    auto* listener = e.Create("listener")->AddComponent<Listener>();
    listener->calls = &calls;
    // The callback holds a raw pointer to the listener. Passing the listener as owner is what
    // keeps the callback from being called after the listener is gone.
    source.Add(*listener, [listener](int) { ++*listener->calls; });
    source.Invoke(1);
    EXPECT_EQ(calls, 1);
    Destroy(&listener->GetObject());
    e.Step(1);
    source.Invoke(2);
    EXPECT_EQ(calls, 1);
    // The connection itself is gone, not merely skipped, so the list does not grow with dead
    // subscribers.
    EXPECT_EQ(source.Count(), 0u);
}

TEST(Subscriptions, ASceneLoadLeavesNoConnectionFromSurvivingObjectsIntoTheUnloadedScene) {
    Engine e;
    int calls = 0;
    e.Scenes().RegisterScene("B", [](Scene&) {});
    // A surviving object with a callback list, as music or adverts have.
    Object* keeper = e.Create("keeper");
    keeper->AddComponent<Caller>();
    e.Scenes().MarkSurviving(*keeper);
    // Belongs to no scene, so unloading one does not clear it as a whole.
    Multicast<> onEvent;
    e.Scenes().RegisterScene("A2", [&](Scene&) {
        auto* listener = e.Scenes().CreateObject("listener")->AddComponent<Listener>();
        listener->calls = &calls;
        // Captures the pointer by value, because the builder's local variable ends when the
        // builder returns, long before the event is invoked.
        onEvent.Add(*listener, [listener] { ++*listener->calls; });
    });
    ASSERT_TRUE(e.Scenes().LoadSceneNow("A2"));
    onEvent.Invoke();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(e.Scenes().LoadSceneNow("B"));
    // Checked before the next Invoke: the load alone must have removed the connection, without a
    // step or a call to clean up.
    EXPECT_EQ(onEvent.Count(), 0u);
    onEvent.Invoke();
    EXPECT_EQ(calls, 1);
}

struct Recorder {
    std::vector<std::string>* log = nullptr;
    std::string name;
    ~Recorder() {
        // The log is null until MakeRecorder sets it, so a recorder made in another way ends
        // silently.
        if (log) log->push_back(name);
    }
};
// T is made empty and filled in afterwards, so the derived types need no constructors; T must have
// the log and name members.
template <typename T>
std::unique_ptr<T> MakeRecorder(std::vector<std::string>* log, std::string name) {
    auto made = std::make_unique<T>();
    made->log = log;
    made->name = std::move(name);
    return made;
}
// Alike in content but different in type, which is what the world looks systems up by.
struct FirstSystem : Recorder {};
struct SecondSystem : Recorder {};

class Witness : public Component {
public:
    std::vector<std::string>* log = nullptr;

protected:
    // Uses the log unchecked, so it must be set before the component is destroyed.
    void OnDestroy() override {
        // Destroy hooks still see the systems.
        log->push_back(GetWorld().TryGet<FirstSystem>() ? "hook sees systems" : "hook sees none");
    }
};

TEST(Systems, AreOnePerTypeAndTornDownInReverseOrderAfterTheScenes) {
    std::vector<std::string> log;
    {
        Engine e;
        e.world.Set<FirstSystem>(MakeRecorder<FirstSystem>(&log, "first"));
        e.world.Set<SecondSystem>(MakeRecorder<SecondSystem>(&log, "second"));
        e.Create("w")->AddComponent<Witness>()->log = &log;
        EXPECT_EQ(e.world.Get<FirstSystem>().name, "first");
        // A type that was not set gives null instead of an error.
        EXPECT_EQ(e.world.TryGet<Listener>(), nullptr);
    }
    // The hook's entry comes first, so objects go before systems; the systems then go in the
    // reverse of the order they were set, letting a later one rely on an earlier one to its end.
    EXPECT_EQ(log, (std::vector<std::string>{"hook sees systems", "second", "first"}));
}

class Hooked : public Component {
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};
// Does not override OnFrame, which is what lets it leave the frame list.
class Passive : public Component {};

TEST(IndexedQueries, FindInTreeOrderSkipInactiveAndQueuedAndFollowReparenting) {
    Engine e;
    Object* a = e.Create("a");
    Object* b = e.Create("b");
    Object* child = e.Create("child", b);
    auto* onChild = child->AddComponent<Hooked>();
    auto* onA = a->AddComponent<Hooked>();
    // The child's component was added first but is found second: the order is that of the tree,
    // not of creation.
    EXPECT_EQ(e.Scenes().FindComponents<Hooked>(), (std::vector<Hooked*>{onA, onChild}));
    EXPECT_EQ(e.Scenes().FindComponent<Component>(), onA) << "base types match too";
    child->SetParent(nullptr);  // now after b, still after a
    a->SetParent(child);
    // Now a sits under child, and a parent comes before what is below it.
    EXPECT_EQ(e.Scenes().FindComponents<Hooked>(), (std::vector<Hooked*>{onChild, onA}));
    // Hides both components, since a is below child; passing true still finds them.
    child->SetActive(false);
    EXPECT_TRUE(e.Scenes().FindComponents<Hooked>().empty());
    EXPECT_EQ(e.Scenes().FindComponents<Hooked>(true).size(), 2u);
    child->SetActive(true);
    Destroy(onA);
    // No step has run: a component queued for destruction is left out at once.
    EXPECT_EQ(e.Scenes().FindComponents<Hooked>(), (std::vector<Hooked*>{onChild}));
}

TEST(IndexedQueries, ComponentsWithoutAFrameHookLeaveTheFrameListAndOthersStillRunEachFrame) {
    Engine e;
    for (int i = 0; i < 50; ++i) e.Create("p" + std::to_string(i))->AddComponent<Passive>();
    auto* hooked = e.Create("h")->AddComponent<Hooked>();
    e.Step(10);
    EXPECT_EQ(hooked->frames, 10);
    // Fifty passive components and the hooked one: leaving the frame list does not take a
    // component out of the live count.
    EXPECT_EQ(e.Scenes().LiveComponentCount(), 51u);
    hooked->SetEnabled(false);
    e.Step(2);
    hooked->SetEnabled(true);
    e.Step(3);
    // Ten frames before, none in the two while disabled, three after, so enabling again brings the
    // hook back.
    EXPECT_EQ(hooked->frames, 13);
}

class LoadsAtOnce : public Component {
public:
    bool* loaded = nullptr;

protected:
    void OnFrame() override {
        // Freeing this component's scene now would pull the frame out from under it.
        *loaded = GetObject().Manager().LoadSceneNow("Next");
        // Writes to the component after the load call, which would touch freed memory if the scene
        // had been freed inside that call.
        touched_ = true;
    }
    bool touched_ = false;
};

TEST(IndexedQueries, LoadingASceneAtOnceFromAFrameHookWaitsForTheEndOfTheFrame) {
    Engine e;
    bool loaded = false;
    e.Scenes().RegisterScene("Next", [](Scene&) {});
    e.Scenes().RegisterScene("First", [&](Scene&) {
        e.Scenes().CreateObject("loader")->AddComponent<LoadsAtOnce>()->loaded = &loaded;
    });
    // Called outside a frame, so this load takes effect at once.
    ASSERT_TRUE(e.Scenes().LoadSceneNow("First"));
    e.Step(1);
    // The call reports success although the switch itself waits for the end of the frame, which is
    // still within this one step.
    EXPECT_TRUE(loaded);
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "Next");
    EXPECT_EQ(e.Scenes().FindObject("loader"), nullptr);
}

}  // namespace
}  // namespace quill::platform
