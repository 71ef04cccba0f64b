// Routines tied to what they read: free routines to the components they take, waits to the components their
// predicates read, tween callbacks to their owners, and awaited handles like member coroutines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/tween/transform_tweens.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

class Panel : public Component {
public:
    bool open = true;
    std::vector<std::string> shown;
};

class Host : public Component {
public:
    std::vector<std::string> log;
};

// A free routine that slides a panel's object and writes into the panel when the slide ends, as a
// newcomer's dialog would.
Routine SlideIn(Transform* slider, Panel* panel, std::vector<std::string>* log) {
    bool done = false;
    Tween slide = DoMove(*slider, glm::vec3(1, 0, 0), 1.0f).OnComplete(Owners{*panel}, [panel, &done] {
        panel->shown.push_back("slid");
        done = true;
    });
    co_await Wait::UntilLocal([&done] { return done; });
    log->push_back("after slide");
    panel->shown.push_back("ready");
}

TEST(RoutineTies, AFreeRoutineStopsWithAComponentItTakesAndItsTweenCallbackIsNotCalled) {
    Engine e;
    auto* host = e.Create("host")->AddComponent<Host>();
    Object* slider = e.Create("slider");
    auto* panel = e.Create("panel")->AddComponent<Panel>();
    RoutineHandle h = host->StartRoutine(SlideIn(&slider->GetTransform(), panel, &host->log));
    e.Step(10);
    ASSERT_TRUE(h.IsRunning());
    Destroy(&panel->GetObject());
    e.Step(40);  // the slide ends here: its callback and the routine would write into the freed panel
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(host->log.empty()) << "stopped, not resumed";
}

TEST(RoutineTies, AFreeRoutineStopsWithAnObjectsTransformItTakes) {
    Engine e;
    auto* host = e.Create("host")->AddComponent<Host>();
    Object* slider = e.Create("slider");
    auto* panel = e.Create("panel")->AddComponent<Panel>();
    RoutineHandle h = host->StartRoutine(SlideIn(&slider->GetTransform(), panel, &host->log));
    e.Step(2);
    Destroy(slider);
    e.Step(1);
    EXPECT_FALSE(h.IsRunning());
    e.Step(40);
    EXPECT_TRUE(panel->shown.empty());
}

Routine WaitForClose(Panel* panel, std::vector<std::string>* log) {
    co_await Wait::While(*panel, [panel] { return panel->open; });
    log->push_back("closed");
}

// The predicate reads a panel the routine does not take: it must be named, and a Ref that is already empty
// ends the wait without calling the predicate.
Routine WaitForCloseOf(Ref<Panel> panel, std::vector<std::string>* log) {
    co_await Wait::While(panel, [panel] { return panel.Get()->open; });
    log->push_back("closed");
}

TEST(RoutineTies, AWaitNamesWhatItsPredicateReadsAndStopsOnceThatIsGone) {
    for (bool viaRef : {false, true}) {
        SCOPED_TRACE(viaRef ? "Ref" : "component");
        Engine e;
        auto* host = e.Create("host")->AddComponent<Host>();
        auto* panel = e.Create("panel")->AddComponent<Panel>();
        RoutineHandle h = viaRef ? host->StartRoutine(WaitForCloseOf(panel, &host->log))
                                 : host->StartRoutine(WaitForClose(panel, &host->log));
        e.Step(2);
        ASSERT_TRUE(h.IsRunning());
        Destroy(panel);
        e.Step(3);  // the predicate would read the freed panel here
        EXPECT_FALSE(h.IsRunning());
        EXPECT_TRUE(host->log.empty());
    }
    Engine e;
    auto* host = e.Create("host")->AddComponent<Host>();
    RoutineHandle h = host->StartRoutine(WaitForCloseOf(Ref<Panel>(), &host->log));
    EXPECT_FALSE(h.IsRunning()) << "an empty Ref: nothing to wait for";
    EXPECT_TRUE(host->log.empty());
}

class Loader : public Component {
public:
    int answers = 0;
    // An advert that answers seconds later.
    Routine Load() {
        co_await Wait::Seconds(2.0);
        ++answers;
    }
};

Routine AwaitLoad(RoutineHandle load, Loader* loader, std::vector<std::string>* log) {
    co_await load;
    log->push_back("answered " + std::to_string(loader->answers));
}

// The awaited routine belongs to the loader; the awaiting one is on the host and does not take the loader.
Routine AwaitHandleOnly(RoutineHandle load, Ref<Loader> loader, std::vector<std::string>* log) {
    co_await load;
    log->push_back("answered " + std::to_string(loader.Get() ? loader.Get()->answers : -1));
}

TEST(RoutineTies, AwaitingAHandleWhoseOwnerDiesStopsTheWaiterInsteadOfResumingIt) {
    Engine e;
    auto* host = e.Create("host")->AddComponent<Host>();
    auto* loader = e.Create("loader")->AddComponent<Loader>();
    RoutineHandle load = loader->StartRoutine(loader->Load());
    RoutineHandle waiter = host->StartRoutine(AwaitHandleOnly(load, loader, &host->log));
    e.Step(10);
    Destroy(&loader->GetObject());
    e.Step(3);
    EXPECT_FALSE(load.IsRunning());
    EXPECT_FALSE(waiter.IsRunning()) << "stopped with what it waited for";
    EXPECT_TRUE(host->log.empty()) << "not resumed";

    // A hard stop from outside, the owner alive: the waiter goes on, as after an end.
    auto* second = e.Create("loader2")->AddComponent<Loader>();
    RoutineHandle load2 = second->StartRoutine(second->Load());
    RoutineHandle waiter2 = host->StartRoutine(AwaitLoad(load2, second, &host->log));
    e.Step(2);
    load2.Stop();
    e.Step(2);
    EXPECT_FALSE(waiter2.IsRunning());
    EXPECT_EQ(host->log, std::vector<std::string>{"answered 0"});
}

Routine Sleeper(std::vector<std::string>* log) {
    Defer woke{[log] { log->push_back("guard"); }};
    co_await Wait::Seconds(100.0);
    log->push_back("slept");
}

Routine AwaitSleeper(RoutineHandle inner) {
    co_await inner;
}

TEST(RoutineTies, AStopRequestOnTheWaiterReachesTheAwaitedRoutine) {
    Engine e;
    auto* host = e.Create("host")->AddComponent<Host>();
    auto* sleeperHost = e.Create("sleeper")->AddComponent<Host>();
    RoutineHandle inner = sleeperHost->StartRoutine(Sleeper(&host->log), StopRequests::EndAtNextWait);
    RoutineHandle outer = host->StartRoutine(AwaitSleeper(inner));
    e.Step(2);
    outer.RequestStop();
    EXPECT_TRUE(inner.StopRequested());
    e.Step(1);
    EXPECT_FALSE(inner.IsRunning()) << "ended at its wait, within one frame";
    EXPECT_EQ(host->log, std::vector<std::string>{"guard"});
    e.Step(1);
    EXPECT_FALSE(outer.IsRunning());

    // Asked before it begins to wait: passed on as the wait begins.
    RoutineHandle inner2 = sleeperHost->StartRoutine(Sleeper(&host->log), StopRequests::EndAtNextWait);
    RoutineHandle asked = host->StartRoutine(AwaitSleeper(inner2));
    asked.RequestStop();
    e.Step(2);
    EXPECT_FALSE(inner2.IsRunning());
    EXPECT_FALSE(asked.IsRunning());
}

TEST(RoutineTies, AStopRequestOnlyAsksUnlessTheRoutineWasStartedToEndAtItsNextWait) {
    Engine e;
    auto* host = e.Create("host")->AddComponent<Host>();
    RoutineHandle asked = host->StartRoutine(Sleeper(&host->log));
    RoutineHandle ends = host->StartRoutine(Sleeper(&host->log), StopRequests::EndAtNextWait);
    e.Step(1);
    asked.RequestStop();
    ends.RequestStop();
    EXPECT_TRUE(ends.IsRunning()) << "a request is not a hard stop: it ends at the next wait check";
    e.Step(1);
    EXPECT_TRUE(asked.IsRunning());
    EXPECT_FALSE(ends.IsRunning());
    EXPECT_EQ(host->log, std::vector<std::string>{"guard"});
}

}  // namespace
}  // namespace quill::platform
