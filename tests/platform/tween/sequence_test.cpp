// Sequences through the frame loop: timeline placement, callback order, loops, nesting, kills and targets.
#include "platform/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/scene/object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::Trace;

// Runs sequences on an engine stepped by whole frames, 30 to the second, and compares tweened
// floats and logged callbacks with values worked out by hand. Linear builds the child tweens,
// whose even pace makes a value proportional to the frames played, and Mark logs a name with the
// frame on which it fires. The tests build a sequence, step to a chosen time, check, and often
// step on to see that nothing more happens. The tweens write to the tests' local floats by
// reference, so those must outlive the stepping.
Tween Linear(Engine& e, float& x, float to, float duration) {
    return e.world.Tweens()
        .To([&x] { return x; }, [&x](float v) { x = v; }, to, duration)
        .SetEase(Ease::Linear);
}

// Records "name@frame".
std::function<void()> Mark(Engine& e, Trace& trace, std::string name) {
    // The frame is read when the callback fires, not when Mark is called. The name is copied, but
    // e and trace are held by reference.
    return [&e, &trace, name] { trace.Add(name + "@" + std::to_string(e.Frame())); };
}

TEST(Sequence, PlacesAppendJoinInsertIntervalsAndCallbacksOnOneTimeline) {
    Engine e;
    Trace trace;
    float a = 0.0f, b = 0.0f, d = -1.0f;
    Sequence s = e.world.Tweens().CreateSequence();
    s.Append(Linear(e, a, 1.0f, 1.0f).OnComplete(Mark(e, trace, "A")))                   // 0.5 .. 1.5
        .Join(Linear(e, b, 1.0f, 0.5f).OnComplete(Mark(e, trace, "B")))                  // 0.5 .. 1.0
        .AppendInterval(0.5f)                                                            // to 2.0
        .AppendCallback(Mark(e, trace, "mid"))                                           // 2.0
        .Append(Linear(e, a, 1.0f, 1.0f).SetRelative().OnComplete(Mark(e, trace, "C")))  // 2.0 .. 3.0
        .Insert(0.25f, Linear(e, d, 1.0f, 0.25f).OnComplete(Mark(e, trace, "D")))        // 0.75 .. 1.0
        .InsertCallback(0.5f, Mark(e, trace, "half"))                                    // 1.0
        .PrependInterval(0.5f)
        .OnComplete(Mark(e, trace, "done"));
    // The children and the interval fill 2.5 seconds; the prepended 0.5 shifts everything already
    // placed, which gives 3.0 and the times noted above.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);

    e.Step(21);
    EXPECT_EQ(d, -1.0f);  // not reached yet: untouched
    // Frame 21 is 0.7 seconds, so the first tween has run for 0.2, while D starts only at 0.75.
    EXPECT_NEAR(a, 0.2f, 1e-5f);
    e.Step(9);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
    EXPECT_EQ(d, 1.0f);
    e.Step(45);
    EXPECT_NEAR(a, 1.5f, 1e-5f);  // the relative tween started from the first one's end
    e.Step(15);
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(s.IsActive());
    // Three events share frame 30, all due at 1.0 second: the two completions come before the
    // inserted callback. The sequence's own completion follows that of its last child.
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"B@30", "D@30", "half@30", "A@45", "mid@60", "C@90", "done@90"}));
}

TEST(Sequence, LoopsRestartOrReverseTheTimeline) {
    struct Case {
        LoopType type;
        std::vector<std::string> events;
        float endValue;
    };
    // The callback at 0.25 seconds falls on frame 7.5 and so fires on frame 8. A restart passes it
    // again at 1.25 seconds (37.5, so frame 38), a yoyo on the way back at 1.75 (52.5, so frame
    // 53).
    const Case cases[] = {
        {LoopType::Restart, {"q@8", "end@30", "q@38", "end@60", "done@60"}, 1.0f},
        // On the way back the callback fires again; the turning point fires once.
        {LoopType::Yoyo, {"q@8", "end@30", "q@53", "done@60"}, 0.0f},
    };
    for (const Case& c : cases) {
        Engine e;
        Trace trace;
        float a = 0.0f;
        Sequence s = e.world.Tweens().CreateSequence();
        s.Append(Linear(e, a, 1.0f, 1.0f))
            .InsertCallback(0.25f, Mark(e, trace, "q"))
            .AppendCallback(Mark(e, trace, "end"))
            .SetLoops(2, c.type)
            .OnComplete(Mark(e, trace, "done"));
        e.Step(45);
        // Halfway through the second loop both types give 0.5, one rising and the other falling;
        // only the end values differ.
        EXPECT_NEAR(a, 0.5f, 1e-5f);
        e.Step(15);
        EXPECT_EQ(a, c.endValue);
        EXPECT_EQ(trace.events, c.events);
    }
}

TEST(Sequence, InfiniteLoopsKeepGoingUntilKilled) {
    Engine e;
    int quarter = 0, killed = 0;
    float a = 0.0f;
    Tween child = Linear(e, a, 1.0f, 1.0f);
    Sequence s = e.world.Tweens().CreateSequence();
    s.Append(child).InsertCallback(0.25f, [&] { ++quarter; }).SetLoops(-1).OnKill([&] { ++killed; });
    e.Step(300);
    // 300 frames are ten loops of 30, with one call in each. The next 12 frames reach 12 / 30 =
    // 0.4 in the eleventh.
    EXPECT_EQ(quarter, 10);
    EXPECT_TRUE(s.IsPlaying());
    e.Step(12);
    EXPECT_NEAR(a, 0.4f, 1e-5f);
    s.Kill();
    e.Step(5);
    EXPECT_NEAR(a, 0.4f, 1e-5f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(killed, 1);
}

TEST(Sequence, CompleteJumpsToTheEndAndKillStopsWhereItStands) {
    for (bool complete : {true, false}) {
        Engine e;
        Trace trace;
        float a = 0.0f, b = -1.0f;
        Sequence s = e.world.Tweens().CreateSequence();
        s.Append(Linear(e, a, 1.0f, 1.0f).OnComplete([&] { trace.Add("A"); }))
            .InsertCallback(0.5f, [&] { trace.Add("c1"); })
            .Append(Linear(e, b, 1.0f, 1.0f).OnComplete([&] { trace.Add("B"); }))
            .AppendCallback([&] { trace.Add("c2"); })
            .SetLoops(3)
            .OnComplete([&] { trace.Add("done"); })
            .OnKill([&] { trace.Add("kill"); });
        e.Step(20);
        EXPECT_EQ(trace.events, std::vector<std::string>{"c1"});
        // Clearing the log leaves only what the kill itself sets off. By frame 20 (0.67 seconds)
        // c1 has fired and the second tween has not started.
        trace.events.clear();
        s.Kill(complete);
        e.Step(90);
        EXPECT_FALSE(s.IsActive());
        if (complete) {
            EXPECT_EQ(a, 1.0f);
            EXPECT_EQ(b, 1.0f);
            // Completing runs the rest of the current loop and then finishes: c1 does not fire
            // again, and the two loops still to come are not played.
            EXPECT_EQ(trace.events, (std::vector<std::string>{"A", "B", "c2", "done", "kill"}));
        } else {
            EXPECT_NEAR(a, 20.0f / 30.0f, 1e-5f);
            EXPECT_EQ(b, -1.0f);
            EXPECT_EQ(trace.events, std::vector<std::string>{"kill"});
        }
    }
}

TEST(Sequence, ChildrenAreDrivenOnlyByTheSequence) {
    Engine e;
    float a = 0.0f, alone = 0.0f;
    Tween started = Linear(e, alone, 1.0f, 1.0f);
    e.Step(1);
    Tween child = Linear(e, a, 1.0f, 1.0f);
    Sequence s = e.world.Tweens().CreateSequence();
    s.Append(child).Append(started);  // the second one already runs on its own: refused
    // The length is 1.0 and not 2.0 because the refused tween takes up no time. It keeps running
    // by itself and reaches its end later in the test.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    e.Step(9);
    child.Kill();
    child.Pause();
    // Kill and Pause on the child have no effect while the sequence owns it; pausing the sequence
    // is what stops it.
    EXPECT_TRUE(child.IsPlaying());
    s.Pause();
    EXPECT_FALSE(child.IsPlaying());
    e.Step(10);
    EXPECT_NEAR(a, 9.0f / 30.0f, 1e-5f);
    s.Play();
    // The child played 9 frames before the pause and none during it, so 21 more make the full 30.
    e.Step(21);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(alone, 1.0f);
}

TEST(Sequence, ChildWhoseTargetDiesIsDroppedAndTheRestPlaysOn) {
    Engine e;
    Object* o = e.Create("o");
    float x = 0.0f;
    Tween move = DoLocalMove(o->GetTransform(), glm::vec3(1, 0, 0), 1.0f);
    Sequence s = e.world.Tweens().CreateSequence();
    s.Append(move).Join(Linear(e, x, 1.0f, 2.0f));
    e.Step(10);
    Destroy(o);
    // 10 + 50 frames are the 2 seconds of the joined tween, which still gets its full length after
    // the move is dropped.
    e.Step(50);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, NestedSequenceReversesInsideAYoyo) {
    Engine e;
    float a = 0.0f;
    int ends = 0;
    Sequence inner = e.world.Tweens().CreateSequence();
    inner.Append(Linear(e, a, 1.0f, 0.5f)).Append(Linear(e, a, 1.0f, 0.5f).SetRelative());
    Sequence outer = e.world.Tweens().CreateSequence();
    outer.Append(inner).AppendCallback([&] { ++ends; }).SetLoops(2, LoopType::Yoyo);
    e.Step(30);
    EXPECT_EQ(a, 2.0f);
    // The way back runs the inner children in reverse order: 15 frames undo the relative step from
    // 2 to 1, and 15 more undo the first tween.
    e.Step(15);
    EXPECT_NEAR(a, 1.0f, 1e-5f);
    e.Step(15);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(inner.IsActive());
}

TEST(Sequence, CompletingAYoyoRestsWhereItsLastLoopEnds) {
    Engine e;
    float a = 0.0f;
    int done = 0;
    Sequence s = e.world.Tweens().CreateSequence();
    s.Append(Linear(e, a, 1.0f, 0.5f))
        .Append(Linear(e, a, 1.0f, 0.5f).SetRelative())
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    e.Step(10);
    s.Complete();
    // Two yoyo loops end back at the start, so completing in the first loop gives 0 and not the 2
    // at the turning point.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace quill::platform
