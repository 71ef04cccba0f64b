// Tween timing through the frame loop: ends, eases, delays, loops, relative and real-time modes, kills,
// callbacks, pausing, value types, and tweens dying with their targets.
#include "platform/tween/tween_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/scene/object.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::Trace;

// A float the tests animate, counting how often the tween reads it.
struct Value {
    float v = 0.0f;
    // Lets a test prove when the start value is read, not just what it was.
    int reads = 0;
    // The getter and setter hold a pointer to this Value, so it must stay at its address for as
    // long as a tween may call them.
    std::function<float()> Get() {
        return [this] {
            ++reads;
            return v;
        };
    }
    std::function<void(float)> Set() {
        return [this](float x) { v = x; };
    }
};

// With a linear ease, a one-second tween has covered n/30 of its way after n frames. Most expected
// values below are worked out like that.
Tween Linear(Engine& e, Value& x, float to, float duration) {
    return e.world.Tweens().To(x.Get(), x.Set(), to, duration).SetEase(Ease::Linear);
}

TEST(Tween, OneSecondTweenEndsExactlyOnTheThirtiethFrame) {
    Engine e;
    Value x;
    int completed = 0;
    Tween t = e.world.Tweens().To(x.Get(), x.Set(), 0.7f, 1.0f).OnComplete([&] { ++completed; });
    // One frame short of the end: the value is still below 0.7, nothing has completed and the
    // handle is alive.
    e.Step(29);
    EXPECT_LT(x.v, 0.7f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    e.Step(1);
    // An exact comparison: the last frame must give the end value itself, not an interpolation
    // that lands near it.
    EXPECT_EQ(x.v, 0.7f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // Further frames must neither repeat the completion nor keep the finished tween in the
    // manager's count.
    e.Step(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(e.world.Tweens().ActiveCount(), 0u);
}

TEST(Tween, ValuesFollowTheEaseAtChosenTimes) {
    struct Case {
        Ease ease;
        int frames;
    };
    for (Case c : {Case{Ease::Linear, 6}, Case{Ease::Linear, 15}, Case{Ease::OutQuad, 15},
                   Case{Ease::InQuad, 15}, Case{Ease::InOutCubic, 24}, Case{Ease::OutBack, 20}}) {
        Engine e;
        Value x{2.0f};
        e.world.Tweens().To(x.Get(), x.Set(), 4.0f, 1.0f).SetEase(c.ease);
        e.Step(c.frames);
        // The ease maps time to progress between 2 and 4. OutQuad at frame 15 gives 0.75, so the
        // value is 2 + 2 * 0.75 = 3.5.
        float expected = 2.0f + 2.0f * Evaluate(c.ease, c.frames / 30.0f);
        EXPECT_NEAR(x.v, expected, 1e-5f) << EaseName(c.ease) << " at frame " << c.frames;
    }
}

TEST(Tween, DefaultEaseIsOutQuad) {
    Engine e;
    Value x;
    e.world.Tweens().To(x.Get(), x.Set(), 1.0f, 1.0f);
    e.Step(15);
    // Linear would give 0.5 here; 1 - (1 - 0.5)^2 = 0.75 is OutQuad.
    EXPECT_NEAR(x.v, 0.75f, 1e-6f);
}

// Creates a tween in its first each-frame hook, that is in step 3 of a frame.
class Starter : public Component {
public:
    Value* x = nullptr;
    Tween made;

protected:
    void OnFrame() override {
        // Without this check each frame would start another tween on the same value. It would also
        // start a new one after the first ends, so the test stops at frame 30.
        if (!made.IsActive())
            made = GetWorld().Tweens().To(x->Get(), x->Set(), 1.0f, 1.0f).SetEase(Ease::Linear);
    }
};

TEST(Tween, CreatedDuringAFrameAdvancesInThatFramesTweenStep) {
    Engine e;
    Value x;
    // The pointer is filled in after AddComponent returns and before the first step, because
    // OnFrame dereferences it.
    e.Create("o")->AddComponent<Starter>()->x = &x;
    e.Step(1);
    // The frame that creates the tween already counts as its first, so 29 more are enough to reach
    // the end.
    EXPECT_NEAR(x.v, 1.0f / 30.0f, 1e-6f);
    e.Step(29);
    EXPECT_EQ(x.v, 1.0f);
}

TEST(Tween, DelayCountsInTheSameClockAndTheStartIsReadWhenItEnds) {
    Engine e;
    Value x{1.0f};
    int completed = 0;
    // The delay takes 15 frames and the run 30, so completion falls on frame 45.
    Linear(e, x, 3.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++completed; });
    e.Step(10);
    // Ten frames into the delay the getter has not been called yet.
    EXPECT_EQ(x.reads, 0);
    x.v = 2.0f;  // moved by something else during the delay
    e.Step(5);   // 0.5 s: the start is read now
    EXPECT_EQ(x.reads, 1);
    EXPECT_EQ(x.v, 2.0f);
    e.Step(15);
    // Halfway from 2 to 3. A start read at creation, when the value was 1, would give 2 here.
    EXPECT_NEAR(x.v, 2.5f, 1e-5f);
    e.Step(14);
    EXPECT_EQ(completed, 0);
    e.Step(1);  // frame 45 = 0.5 s + 1 s
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(x.v, 3.0f);
}

TEST(Tween, LoopsRestartReverseOrIncrement) {
    struct Case {
        LoopType type;
        int frames;
        float expected;
    };
    // Two loops of one second each. At frame 45 the second loop is half done: Restart is at 0.5
    // again, Yoyo has come back to 0.5 and Incremental stands at 1 + 0.5 = 1.5. At frame 54 Yoyo
    // is 0.8 of the way back, which leaves 0.2. At frame 60 they end on 1, 0 and 2.
    const Case cases[] = {
        {LoopType::Restart, 15, 0.5f}, {LoopType::Restart, 45, 0.5f},     {LoopType::Restart, 60, 1.0f},
        {LoopType::Yoyo, 30, 1.0f},    {LoopType::Yoyo, 45, 0.5f},        {LoopType::Yoyo, 54, 0.2f},
        {LoopType::Yoyo, 60, 0.0f},    {LoopType::Incremental, 45, 1.5f}, {LoopType::Incremental, 60, 2.0f},
    };
    for (const Case& c : cases) {
        Engine e;
        Value x;
        bool done = false;
        Tween t = Linear(e, x, 1.0f, 1.0f).SetLoops(2, c.type).OnComplete([&] { done = true; });
        e.Step(c.frames);
        if (c.frames == 60) {
            EXPECT_EQ(x.v, c.expected) << static_cast<int>(c.type);  // exact, ends included
            EXPECT_TRUE(done);
        } else {
            EXPECT_NEAR(x.v, c.expected, 1e-5f) << static_cast<int>(c.type) << " at frame " << c.frames;
            EXPECT_FALSE(done);
            // Integer division: frames 45 and 54 both give 1. At frame 30 the first loop already
            // counts as completed while the Yoyo value still shows its end, 1.
            EXPECT_EQ(t.CompletedLoops(), c.frames / 30);
        }
    }
}

TEST(Tween, InfiniteLoopKeepsGoingUntilKilledWhereItStands) {
    Engine e;
    Value x;
    int completed = 0, killed = 0;
    Tween t =
        Linear(e, x, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; }).OnKill([&] {
            ++killed;
        });
    e.Step(300);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 10);
    EXPECT_TRUE(std::isinf(t.Duration()));
    e.Step(9);
    // After 309 frames the tween is 9 frames into its eleventh loop. Ten whole loops put it back
    // at 0 and heading forward, so it stands at 9/30 = 0.3.
    EXPECT_NEAR(x.v, 0.3f, 1e-5f);
    t.Kill();
    e.Step(10);
    EXPECT_NEAR(x.v, 0.3f, 1e-5f);
    EXPECT_FALSE(t.IsActive());
    // A plain kill fires the kill callback once but never the completion.
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST(Tween, RelativeEndIsAnOffsetFromTheStartReadWhenItStarts) {
    Engine e;
    Value x{3.0f};
    Linear(e, x, 2.0f, 1.0f).SetRelative().SetDelay(0.2f);
    e.Step(3);
    x.v = 10.0f;
    // The 0.2 s delay is 6 frames, 3 of them already spent, so these 33 cover the rest of it and
    // the whole run. The end is 10 + 2 = 12; an offset from the value at creation would give 5.
    e.Step(27 + 6);
    EXPECT_EQ(x.v, 12.0f);
}

TEST(Tween, RealTimeTweensIgnoreATimeScaleOfZero) {
    Engine e;
    e.world.Time().timeScale = 0.0;
    Value scaled, real;
    Tween s = Linear(e, scaled, 1.0f, 1.0f);
    // The delay runs on real time as well: 15 frames of delay and 30 of motion end on frame 45,
    // although the scaled clock stands still.
    Tween r = Linear(e, real, 1.0f, 1.0f).SetDelay(0.5f).SetUpdate(true);
    e.Step(44);
    EXPECT_LT(real.v, 1.0f);
    e.Step(1);
    EXPECT_EQ(real.v, 1.0f);
    EXPECT_FALSE(r.IsActive());
    EXPECT_EQ(scaled.v, 0.0f);
    EXPECT_TRUE(s.IsActive());
    // The scaled tween stays alive and simply gathers no time.
    EXPECT_EQ(s.Elapsed(), 0.0f);
}

TEST(Tween, KillLeavesTheValueAndCompleteJumpsToTheEnd) {
    for (bool complete : {false, true}) {
        Engine e;
        Value x;
        Trace trace;
        Tween t = Linear(e, x, 1.0f, 1.0f)
                      .OnUpdate([&] { trace.Add("update"); })
                      .OnComplete([&] { trace.Add("complete"); })
                      .OnKill([&] { trace.Add("kill"); });
        e.Step(12);
        // Drops the updates of the 12 frames played, so that only what the kill causes is
        // compared.
        trace.events.clear();
        t.Kill(complete);
        e.Step(3);
        EXPECT_FALSE(t.IsActive());
        if (complete) {
            EXPECT_EQ(x.v, 1.0f);
            // Completing on kill applies the end value and reports a last update, then the
            // completion, then the kill.
            EXPECT_EQ(trace.events, (std::vector<std::string>{"update", "complete", "kill"}));
        } else {
            // A plain kill leaves the value of frame 12, 12/30 = 0.4, and reports the kill alone.
            EXPECT_NEAR(x.v, 0.4f, 1e-5f);
            EXPECT_EQ(trace.events, std::vector<std::string>{"kill"});
        }
        // A dead handle is inert.
        t.Kill(true);
        // The setters on a dead handle can still be chained. Neither they nor the second kill may
        // add an event or revive the tween.
        t.Pause().Play().SetEase(Ease::InQuad).SetDelay(1.0f);
        e.Step(1);
        EXPECT_EQ(trace.events.size(), complete ? 3u : 1u);
    }
}

TEST(Tween, CompletingAnInfiniteTweenEndsItsCurrentLoop) {
    Engine e;
    Value x;
    Tween t = Linear(e, x, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    e.Step(40);  // on the way back of the second loop
    // Frame 40 is a third of the way back, at about 0.67. With no last loop to jump to, the tween
    // takes the end of the current one, which for a returning Yoyo loop is 0.
    t.Complete();
    EXPECT_EQ(x.v, 0.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, CallbacksMayCreateAndKillTweensSafely) {
    Engine e;
    Value a, b, c;
    std::vector<Tween> extra;
    // Sized up front because the tweens keep pointers to the elements; growing it later would move
    // them.
    std::vector<Value> extraValues(40);
    bool bKilled = false;
    Tween tb = Linear(e, b, 1.0f, 2.0f).OnKill([&] { bKilled = true; });
    Tween tc;
    Linear(e, a, 1.0f, 1.0f).OnComplete([&] {
        tb.Kill();
        tc = Linear(e, c, 1.0f, 1.0f);
        // Enough new tweens to grow the manager's storage while it is stepping.
        for (Value& v : extraValues) extra.push_back(Linear(e, v, 1.0f, 1.0f));
    });
    e.Step(30);
    EXPECT_TRUE(bKilled);
    // Half of its two seconds. This tween was created first and had already advanced in frame 30
    // when the callback of the other one killed it; a kill before that advance would leave 29/60.
    EXPECT_NEAR(b.v, 0.5f, 1e-5f);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_EQ(c.v, 0.0f);  // created inside the tween step: first advances next frame
    e.Step(1);
    EXPECT_NEAR(c.v, 1.0f / 30.0f, 1e-6f);
    // The creating step did not count, so the thirty frames are the single step above and these
    // 29.
    e.Step(29);
    EXPECT_EQ(c.v, 1.0f);
    for (const Value& v : extraValues) EXPECT_EQ(v.v, 1.0f);
}

TEST(Tween, KillingItselfInsideOnUpdateStopsThere) {
    Engine e;
    Value x;
    int completed = 0, killed = 0, updates = 0;
    // Declared before the assignment because the update callback captures it by reference. The
    // callback first runs when the engine steps, and by then t holds the handle.
    Tween t;
    t = Linear(e, x, 1.0f, 1.0f)
            .OnUpdate([&] {
                if (++updates == 10) t.Kill();
            })
            .OnComplete([&] { ++completed; })
            .OnKill([&] { ++killed; });
    e.Step(40);
    // The tenth value was written before its update callback ran, so it stays at 10/30 after the
    // kill.
    EXPECT_NEAR(x.v, 10.0f / 30.0f, 1e-5f);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
}

TEST(Tween, PausedTweenHoldsItsPlaceUntilPlayed) {
    Engine e;
    Value x;
    Tween t = Linear(e, x, 1.0f, 1.0f);
    e.Step(10);
    t.Pause();
    e.Step(20);
    EXPECT_NEAR(x.v, 1.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    // The 20 paused frames do not count: 10 + 19 = 29 played frames leave the tween one short of
    // its end.
    e.Step(19);
    EXPECT_TRUE(t.IsActive());
    e.Step(1);
    EXPECT_EQ(x.v, 1.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, GenericTweensCoverEveryValueType) {
    Engine e;
    auto& tw = e.world.Tweens();
    int i = 0;
    glm::vec2 v2(0.0f);
    glm::vec4 v4(0.0f);
    Color col = Color::Black();
    glm::quat q(1, 0, 0, 0);
    const glm::quat qEnd = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tw.To([&] { return i; }, [&](int x) { i = x; }, 10, 1.0f).SetEase(Ease::Linear);
    tw.To([&] { return v2; }, [&](glm::vec2 x) { v2 = x; }, glm::vec2(2, 4), 1.0f).SetEase(Ease::Linear);
    tw.To([&] { return v4; }, [&](glm::vec4 x) { v4 = x; }, glm::vec4(1, 2, 3, 4), 1.0f)
        .SetEase(Ease::Linear);
    tw.To([&] { return col; }, [&](Color x) { col = x; }, Color::White().WithAlpha(0.0f), 1.0f)
        .SetEase(Ease::Linear);
    tw.To([&] { return q; }, [&](glm::quat x) { q = x; }, qEnd, 1.0f).SetEase(Ease::Linear);
    e.Step(15);
    EXPECT_EQ(i, 5);
    EXPECT_NEAR(v2.y, 2.0f, 1e-5f);
    EXPECT_NEAR(v4.w, 2.0f, 1e-5f);
    EXPECT_NEAR(col.r, 0.5f, 1e-5f);
    EXPECT_NEAR(col.a, 0.5f, 1e-5f);
    // The quaternion is interpolated as a rotation, so half the time gives half of the 90 degree
    // angle.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
    e.Step(15);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(v4, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(col, Color::White().WithAlpha(0.0f));
    // All types finish on their exact end value, the quaternion included.
    EXPECT_EQ(q, qEnd);
}

// A component tweened by its own setter: the tween dies with it, even when only the component goes.
class Dial : public Component {
public:
    float angle = 0.0f;
};

TEST(Tween, TweenDiesSilentlyWithItsTarget) {
    enum class Gone { Object, Parent, Component };
    for (Gone gone : {Gone::Object, Gone::Parent, Gone::Component}) {
        Engine e;
        Object* parent = e.Create("parent");
        Object* o = e.Create("o", parent);
        Dial* dial = o->AddComponent<Dial>();
        Transform* tr = &o->GetTransform();
        // Every callback touches its target, so a call after the target is freed shows up under ASan.
        int objectCallbacks = 0, dialCallbacks = 0;
        Tween onObject = e.world.Tweens()
                             .To([tr] { return tr->LocalPosition(); },
                                 [tr](glm::vec3 p) { tr->SetLocalPosition(p); }, glm::vec3(1, 0, 0), 1.0f, o)
                             .OnUpdate([&, tr] { objectCallbacks += tr->LocalPosition().x > -1.0f; })
                             .OnKill([&, tr] { objectCallbacks += tr->LocalPosition().x > -1.0f; });
        // This tween is bound to the component through SetTarget, while the one above is bound to
        // the whole object by the last argument of To. Destroying just the component must
        // therefore end only this one.
        Tween onDial =
            e.world.Tweens()
                .To([dial] { return dial->angle; }, [dial](float a) { dial->angle = a; }, 90.0f, 1.0f)
                .SetTarget(dial)
                .OnUpdate([&, dial] { dialCallbacks += dial->angle > -1.0f; })
                .OnKill([&, dial] { dialCallbacks += dial->angle > -1.0f; });
        e.Step(5);
        // Clears the calls of the first five frames, so the counts below hold only what happens
        // from the destruction on.
        objectCallbacks = dialCallbacks = 0;
        switch (gone) {
            case Gone::Object:
                Destroy(o);
                break;
            case Gone::Parent:
                // Takes the child o along, and both tweens must end with it.
                Destroy(parent);
                break;
            case Gone::Component:
                Destroy(dial);
                break;
        }
        e.Step(40);
        EXPECT_FALSE(onDial.IsActive());
        EXPECT_EQ(dialCallbacks, 0);
        EXPECT_FALSE(onObject.IsActive());
        // Five of thirty frames were played before, so 25 updates remain, plus one kill callback,
        // which also fires when a tween ends by itself.
        if (gone == Gone::Component) {
            // The object outlived its component: its own tween played on to the end.
            EXPECT_EQ(objectCallbacks, 25 + 1);
            EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(1, 0, 0));
        } else {
            EXPECT_EQ(objectCallbacks, 0);
        }
    }
}

TEST(Tween, TargetDestroyedByAnEarlierCallbackIsDroppedInTheSameStep) {
    Engine e;
    Object* o = e.Create("o");
    Transform* tr = &o->GetTransform();
    Value x;
    int touched = 0;
    // Created first, so in frame 15 its completion runs before the scale tween has its turn. That
    // tween must be skipped in the same step, which leaves 14 updates, not 15.
    Linear(e, x, 1.0f, 0.5f).OnComplete([o] { Destroy(o); });
    e.world.Tweens()
        .To([tr] { return tr->LocalScale(); }, [tr](glm::vec3 s) { tr->SetLocalScale(s); }, glm::vec3(2),
            1.0f, o)
        .OnUpdate([&] { ++touched; });
    e.Step(15);
    EXPECT_EQ(touched, 14);
    e.Step(20);
    EXPECT_EQ(touched, 14);
}

TEST(Tween, WorldTeardownDropsLiveTweensWithoutCallbacks) {
    // These live outside the block so that the tween's callbacks could still reach them while the
    // engine is torn down.
    int callbacks = 0;
    float x = 0.0f;
    {
        Engine e;
        e.world.Tweens()
            .To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 5.0f)
            .OnComplete([&] { ++callbacks; })
            .OnKill([&] { ++callbacks; });
        // Three of 150 frames, so the tween is still running when the engine goes.
        e.Step(3);
    }
    EXPECT_EQ(callbacks, 0);
}

TEST(Tween, KillTweensOfTargetsOneObject) {
    Engine e;
    Object* a = e.Create("a");
    Object* b = e.Create("b");
    Value xa, xb;
    Tween ta = Linear(e, xa, 1.0f, 1.0f).SetTarget(a);
    Tween tb = Linear(e, xb, 1.0f, 1.0f).SetTarget(b);
    e.Step(3);
    // The flag completes the tween before killing it, so xa jumps to 1. The result counts the
    // tweens ended, and the one bound to the other object is not among them.
    EXPECT_EQ(e.world.Tweens().KillTweensOf(*a, true), 1);
    EXPECT_EQ(xa.v, 1.0f);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(tb.IsActive());
}

}  // namespace
}  // namespace quill::platform
