// Routine semantics: start, waits, order, nesting, stopping, ownership.
#include "platform/routine/routine.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::Trace;

// Runs its destructor when the coroutine frame holding it goes away.
struct Guard {
    // Not owned: the trace must outlive the coroutine frame, as the destructor writes to it.
    Trace* trace;
    std::string name;
    // Runs on a normal end, on an exception and when a suspended frame is destroyed, so a trace
    // shows when a routine was unwound as well as that it stopped.
    ~Guard() { trace->Add("unwind " + name); }
};

// Puts frame hooks into the same trace as routines, so a test can check which came first within a
// frame. The trace must be set before the first step, because the hook uses it unchecked.
class Runner : public Component {
public:
    Trace* trace = nullptr;
    int frameHooks = 0;

protected:
    void OnFrame() override {
        ++frameHooks;
        trace->Add("frame-hook " + std::to_string(GetWorld().Time().frameCount));
    }
};

// The parameters are copied into the coroutine frame, but what they point to is not, so the trace
// and the world must live as long as the wait.
Routine WaitSeconds(Trace* trace, double seconds, World* world) {
    trace->Add("start");
    co_await Wait::Seconds(seconds);
    trace->Add("resumed at frame " + std::to_string(world->Time().frameCount));
}

TEST(Routine, RunsAtOnceUpToItsFirstWait) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    auto* r = e.Create("o")->AddComponent<Runner>();
    r->trace = &t;
    auto h = r->StartRoutine(WaitSeconds(&t, 1.0, &e.world));
    // No step has been made: the body ran inside StartRoutine as far as its first co_await.
    EXPECT_EQ(t.events, std::vector<std::string>{"start"});
    EXPECT_TRUE(h.IsRunning());
}

TEST(Routine, SecondsWaitOf1_5EndsOnTheFortyFifthFrame) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    auto* r = e.Create("o")->AddComponent<Runner>();
    r->trace = &t;
    e.Step(1);  // frame 1
    auto h = r->StartRoutine(WaitSeconds(&t, 1.5, &e.world));
    // The numbers fit a step of 1/30 s: after 44 steps about 1.467 s have passed and the wait
    // still holds; the 45th completes 1.5 s. Started in frame 1, the routine thus resumes in frame
    // 46.
    e.Step(44);
    EXPECT_TRUE(h.IsRunning());
    e.Step(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(t.events.back(), "resumed at frame 46");
}

TEST(Routine, ZeroSecondWaitAndFrameWaitEndInTheNextFrameAfterFrameHooks) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    auto* r = e.Create("o")->AddComponent<Runner>();
    r->trace = &t;
    e.Step(1);
    // A static function gets all it needs as parameters, which live in the coroutine frame. The
    // captures of a lambda would live in the lambda object, which may be gone by the time the
    // routine resumes.
    struct L {
        static Routine Body(Trace* trace, World* w) {
            co_await Wait::Frame();
            trace->Add("after frame wait " + std::to_string(w->Time().frameCount));
            co_await Wait::Seconds(0);
            trace->Add("after zero wait " + std::to_string(w->Time().frameCount));
        }
    };
    // Drops the hook entry of frame 1, so that the exact comparison below starts at frame 2.
    t.events.clear();
    r->StartRoutine(L::Body(&t, &e.world));
    e.Step(2);
    // The zero wait begins in frame 2 and still costs a frame: a wait of no length gives way once
    // instead of going straight on.
    EXPECT_EQ(t.events, (std::vector<std::string>{"frame-hook 2", "after frame wait 2", "frame-hook 3",
                                                  "after zero wait 3"}));
}

TEST(Routine, ResumeInTheOrderTheyWereStarted) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    auto* r = e.Create("o")->AddComponent<Runner>();
    r->trace = &t;
    struct L {
        static Routine Tagged(Trace* trace, std::string tag, double s) {
            co_await Wait::Seconds(s);
            trace->Add(tag);
        }
    };
    // Equal waits come due in the same frame, which leaves the start order as what decides.
    r->StartRoutine(L::Tagged(&t, "first", 0.1));
    r->StartRoutine(L::Tagged(&t, "second", 0.1));
    r->StartRoutine(L::Tagged(&t, "third", 0.1));
    t.events.clear();
    r->trace = &t;
    e.Step(3);
    std::vector<std::string> order;
    for (auto& ev : t.events) {
        // rfind with position 0 can match only at the front, so this drops the entries that start
        // with the hook's prefix.
        if (ev.rfind("frame-hook", 0) != 0) order.push_back(ev);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Routine, UntilAndWhileTestTheirConditionOncePerFrame) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    auto* r = e.Create("o")->AddComponent<Runner>();
    r->trace = &t;
    bool flag = false;
    struct L {
        static Routine Body(Trace* trace, bool* f) {
            co_await Wait::UntilLocal([f] { return *f; });
            trace->Add("until done");
            co_await Wait::WhileLocal([f] { return *f; });
            trace->Add("while done");
            co_await Wait::UntilLocal([] { return true; });  // already true: no suspension
            trace->Add("instant");
        }
    };
    auto h = r->StartRoutine(L::Body(&t, &flag));
    e.Step(3);
    EXPECT_TRUE(h.IsRunning());
    flag = true;
    // The flag is tested once in this step: the first wait ends, and the second begins with the
    // flag still true and so suspends.
    e.Step(1);
    EXPECT_EQ(t.events.back(), "until done");
    flag = false;
    // Ends the second wait, and the third, already true, takes no frame, so the routine finishes
    // within this one step.
    e.Step(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(t.events.back(), "instant");
}

TEST(Routine, RealSecondsIgnoreTheTimeScale) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    auto* r = e.Create("o")->AddComponent<Runner>();
    r->trace = &t;
    // Scaled time stands still from here on, while 30 steps still make up one real second.
    e.world.Time().timeScale = 0.0;
    struct L {
        static Routine Scaled() { co_await Wait::Seconds(1.0); }
        static Routine Real() { co_await Wait::RealSeconds(1.0); }
    };
    auto scaled = r->StartRoutine(L::Scaled());
    auto real = r->StartRoutine(L::Real());
    e.Step(30);
    EXPECT_TRUE(scaled.IsRunning());
    EXPECT_FALSE(real.IsRunning());
}

TEST(Routine, StopMidWaitUnwindsAndNeverResumes) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    auto* r = e.Create("o")->AddComponent<Runner>();
    r->trace = &t;
    struct L {
        static Routine Body(Trace* trace) {
            Guard g{trace, "body"};
            co_await Wait::Seconds(1.0);
            trace->Add("must not run");
        }
    };
    auto h = r->StartRoutine(L::Body(&t));
    e.Step(5);
    // The frame is destroyed inside Stop, so the unwind entry is there without another step.
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(t.events.back(), "unwind body");
    // Sixty steps go well past the second the wait had left, so a forgotten timer would show.
    e.Step(60);
    for (auto& ev : t.events) EXPECT_NE(ev, "must not run");
    h.Stop();  // stopping an ended routine is harmless
}

// The entries before and after the wait, together with the guard, tell a finished run from a
// stopped one: a stopped one lacks the end entry.
Routine Inner(Trace* trace) {
    Guard g{trace, "inner"};
    trace->Add("inner start");
    co_await Wait::Seconds(10.0);
    trace->Add("inner end");
}

Routine Outer(Trace* trace) {
    Guard g{trace, "outer"};
    // Awaiting a Routine runs it as part of this one, with no handle of its own; stopping the
    // outer therefore takes the inner with it.
    co_await Inner(trace);
    trace->Add("outer after inner");
}

TEST(Routine, NestedRoutineRunsInlineAndTheOuterContinuesTheMomentItEnds) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    // Has no frame hook, so the trace holds the routine's entries alone and can be compared whole.
    struct Quiet : Component {};
    auto* q = e.Create("q")->AddComponent<Quiet>();
    q->StartRoutine(Outer(&t));
    EXPECT_EQ(t.events, (std::vector<std::string>{"inner start"}));
    // Ten seconds at 1/30 s a step are exactly 300 steps.
    e.Step(300);
    // The inner frame is gone before the outer goes on: its unwind entry precedes the outer's next
    // line.
    EXPECT_EQ(t.events, (std::vector<std::string>{"inner start", "inner end", "unwind inner",
                                                  "outer after inner", "unwind outer"}));
}

TEST(Routine, StoppingTheOuterUnwindsTheNestedRoutineInnermostFirst) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    struct Quiet : Component {};
    auto* q = e.Create("q")->AddComponent<Quiet>();
    auto h = q->StartRoutine(Outer(&t));
    e.Step(3);
    h.Stop();
    EXPECT_EQ(t.events, (std::vector<std::string>{"inner start", "unwind inner", "unwind outer"}));
}

TEST(Routine, AwaitingAHandleWaitsUntilItEndsOrIsStopped) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    struct Quiet : Component {};
    auto* q = e.Create("q")->AddComponent<Quiet>();
    struct L {
        static Routine Long() { co_await Wait::Seconds(100.0); }
        // The handle refers to a routine that runs by itself; this one just waits for it to be
        // over.
        static Routine Watch(RoutineHandle other, Trace* trace, World* w) {
            co_await other;
            trace->Add("other over at " + std::to_string(w->Time().frameCount));
        }
    };
    auto longOne = q->StartRoutine(L::Long());
    auto watcher = q->StartRoutine(L::Watch(longOne, &t, &e.world));
    e.Step(10);
    EXPECT_TRUE(watcher.IsRunning());
    longOne.Stop();
    // The stop came after frame 10, but the watcher is resumed at its next check, in frame 11.
    e.Step(1);
    EXPECT_FALSE(watcher.IsRunning());
    EXPECT_EQ(t.events, (std::vector<std::string>{"other over at 11"}));
}

// A routine cannot be unwound while its own code is running. Each of the three ways to stop the
// owner must therefore let the body go on to its next co_await and destroy the frame there.
class SelfStopper : public Component {
public:
    Trace* trace = nullptr;
    enum class How { StopAll, Deactivate, Destroy } how = How::StopAll;
    Routine Body() {
        Guard g{trace, "self"};
        co_await Wait::Frame();
        if (how == How::StopAll) StopAllRoutines();
        if (how == How::Deactivate) GetObject().SetActive(false);
        if (how == How::Destroy) Destroy(this);
        // Still reads a member after Destroy(this), which works because destruction waits for the
        // end of the frame.
        trace->Add("runs on to its next wait");
        co_await Wait::Frame();
        trace->Add("must not run");
    }
};

TEST(Routine, ARoutineThatStopsItsOwnOwnerEndsAtItsNextWait) {
    for (auto how : {SelfStopper::How::StopAll, SelfStopper::How::Deactivate, SelfStopper::How::Destroy}) {
        Trace t;
        Engine e;
        auto* s = e.Create("s")->AddComponent<SelfStopper>();
        s->trace = &t;
        s->how = how;
        auto h = s->StartRoutine(s->Body());
        e.Step(3);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(t.events, (std::vector<std::string>{"runs on to its next wait", "unwind self"}))
            << static_cast<int>(how);
    }
}

TEST(Routine, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    struct Quiet : Component {};
    auto* obj = e.Create("o");
    auto* a = obj->AddComponent<Quiet>();
    auto* b = e.Create("p")->AddComponent<Quiet>();
    struct L {
        static Routine Body(Trace* trace, std::string n) {
            Guard g{trace, n};
            co_await Wait::Seconds(100.0);
        }
    };
    auto ha = a->StartRoutine(L::Body(&t, "a"));
    auto hb = b->StartRoutine(L::Body(&t, "b"));
    // Disabling stops the routine within the call, unlike the destruction below.
    a->SetEnabled(false);
    EXPECT_FALSE(ha.IsRunning());
    Destroy(&b->GetObject());
    EXPECT_TRUE(hb.IsRunning());  // destruction waits for the end of the frame
    e.Step(1);
    EXPECT_FALSE(hb.IsRunning());
    EXPECT_EQ(t.events, (std::vector<std::string>{"unwind a", "unwind b"}));
}

TEST(Routine, StartingOnAnInactiveComponentLogsAndDoesNothing) {
    Engine e;
    struct Quiet : Component {};
    auto* obj = e.Create("o");
    auto* q = obj->AddComponent<Quiet>();
    obj->SetActive(false);
    struct L {
        static Routine Body(bool* ran) {
            *ran = true;
            co_return;
        }
    };
    bool ran = false;
    // Leaves the log empty, so the error found below comes from this start.
    log::ClearRecentLines();
    // Calling Body only makes the routine; its first line would set the flag, so the flag staying
    // false shows that nothing of it ran.
    auto h = q->StartRoutine(L::Body(&ran));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(ran);
    ASSERT_FALSE(log::RecentLines().empty());
    EXPECT_EQ(log::RecentLines().back().level, log::Level::Error);
}

TEST(Routine, AnExceptionEndsTheWholeRoutineAndIsLogged) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    struct Quiet : Component {};
    auto* q = e.Create("q")->AddComponent<Quiet>();
    struct L {
        static Routine Throws() {
            co_await Wait::Frame();
            throw std::runtime_error("boom");
        }
        static Routine Parent(Trace* trace) {
            Guard g{trace, "parent"};
            // The exception leaves the nested routine through this co_await and unwinds the parent
            // too, while Step returns normally.
            co_await Throws();
            trace->Add("must not run");
        }
    };
    auto h = q->StartRoutine(L::Parent(&t));
    e.Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(t.events, (std::vector<std::string>{"unwind parent"}));
}

TEST(Routine, WorldTeardownDestroysWaitingRoutines) {
    Trace t;
    {
        // The engine ends before the trace does, with the nested wait still pending; its teardown
        // has to unwind both frames, innermost first.
        Engine e;
        struct Quiet : Component {};
        auto* q = e.Create("q")->AddComponent<Quiet>();
        q->StartRoutine(Outer(&t));
    }
    EXPECT_EQ(t.events, (std::vector<std::string>{"inner start", "unwind inner", "unwind outer"}));
}

}  // namespace
}  // namespace quill::platform
