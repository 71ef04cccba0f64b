// Input through the frame loop: the primary pointer, touches, pinch, wheel and typed text, frame by frame.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine_fixture.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// What game code sees during a frame, recorded from a component's each-frame hook.
struct Seen {
    bool down = false, held = false, up = false;
    glm::vec2 position{0.0f}, pressPosition{0.0f};
    std::vector<Touch> touches;
    float pinch = 0.0f;
    std::string text;
    int backspaces = 0;
    bool submit = false;
};

// Copies the input state from inside OnFrame, so an entry holds what a component can read while
// the frame runs. Presses and typed text last a single frame, so the tests compare these copies
// and do not rely on what Step leaves in Input afterwards.
class InputProbe : public Component {
public:
    std::vector<Seen> frames;

protected:
    void OnFrame() override {
        const Input& in = GetWorld().GetInput();
        // The values are matched to the fields of Seen by position. The first three are all bool,
        // so swapping them would still compile and give wrong results.
        frames.push_back(Seen{in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp(),
                              in.MousePosition(), in.PressPosition(), in.Touches(), in.PinchDelta(),
                              in.TypedText(), in.BackspacesThisFrame(), in.SubmitThisFrame()});
    }
};

// Runs one frame per entry, each after injecting its events, and returns what the game saw in each.
std::vector<Seen> RunFrames(const std::vector<std::function<void(Input&)>>& frames) {
    // A new engine for each script, so no finger, press position or pinch spread carries over from
    // another test.
    Engine e;
    auto* probe = e.Create("probe")->AddComponent<InputProbe>();
    e.Step();  // the probe's first run
    // Drops the entry recorded by the first Step, so that result i belongs to script entry i.
    probe->frames.clear();
    for (const auto& inject : frames) {
        // A nullptr entry is a frame without new events. Calling an empty std::function would
        // throw.
        if (inject) inject(e.world.GetInput());
        e.Step();
    }
    return probe->frames;
}

TEST(Input, ThePrimaryPointerIsDownOneFrameHeldUntilReleasedAndUpOneFrame) {
    struct Expect {
        bool down, held, up;
        glm::vec2 position, pressPosition;
    };
    const std::vector<std::function<void(Input&)>> frames = {
        [](Input& in) {
            in.InjectPointerDown({10, 20});
        },
        nullptr,
        [](Input& in) {
            in.InjectPointerMove({30, 40});
        },
        [](Input& in) {
            in.InjectPointerUp({35, 45});
        },
        nullptr,
        [](Input& in) {  // a tap quicker than a frame
            in.InjectPointerDown({50, 60});
            in.InjectPointerUp({50, 61});
        },
        [](Input& in) {
            in.InjectPointerMove({70, 80});
        },  // hovering without a press
    };
    // The release frame reads up but no longer held. In the quick tap, down and up are both true
    // while held is false, so code that looks only at held misses the tap. position follows the
    // latest event, here (50, 61), while pressPosition stays where the press began, (50, 60), and
    // keeps that value while hovering.
    const std::vector<Expect> expected = {
        {true, true, false, {10, 20}, {10, 20}},   {false, true, false, {10, 20}, {10, 20}},
        {false, true, false, {30, 40}, {10, 20}},  {false, false, true, {35, 45}, {10, 20}},
        {false, false, false, {35, 45}, {10, 20}}, {true, false, true, {50, 61}, {50, 60}},
        {false, false, false, {70, 80}, {50, 60}},
    };
    std::vector<Seen> seen = RunFrames(frames);
    // ASSERT ends the test on a size mismatch, before the loop could index past the end of
    // expected.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(seen[i].down, expected[i].down);
        EXPECT_EQ(seen[i].held, expected[i].held);
        EXPECT_EQ(seen[i].up, expected[i].up);
        EXPECT_EQ(seen[i].position, expected[i].position);
        EXPECT_EQ(seen[i].pressPosition, expected[i].pressPosition);
    }
}

TEST(Input, TouchesKeepTheirIdsAndMoveThroughTheirPhases) {
    struct Expect {
        std::vector<std::tuple<int, TouchPhase, glm::vec2, glm::vec2>> touches;  // id, phase, position, delta
        bool down, held, up;
        glm::vec2 pointer;
    };
    using P = TouchPhase;
    // Finger 7 lands first and drives the primary pointer. Finger 9 does not take over when 7
    // lifts: the pointer stays at (112, 103) while 9 moves alone. Finger 3 becomes primary because
    // it lands when no other finger is down.
    const std::vector<std::function<void(Input&)>> frames = {
        [](Input& in) {
            in.InjectFingerDown(7, {100, 100});
        },
        nullptr,
        [](Input& in) {
            in.InjectFingerMove(7, {104, 100});
            in.InjectFingerMove(7, {110, 103});
            in.InjectFingerDown(9, {300, 300});
        },
        [](Input& in) {
            in.InjectFingerUp(7, {112, 103});
        },
        [](Input& in) {
            in.InjectFingerMove(9, {320, 300});
        },  // not the primary finger
        [](Input& in) {
            in.InjectFingerUp(9, {320, 300});
            in.InjectFingerMove(9, {0, 0});  // a finger that has lifted moves no more
        },
        nullptr,
        [](Input& in) {
            in.InjectFingerDown(3, {5, 5});
            in.InjectFingerUp(3, {6, 5});
        },
    };
    // A delta covers the whole frame: finger 7 goes from (100, 100) through (104, 100) to (110,
    // 103) and reports one Moved touch with (10, 3). Lifting counts its own movement, so Ended at
    // (112, 103) has delta (2, 0). An ended touch is listed for one frame and then gone. A finger
    // that lands and lifts within a frame shows only Ended, yet the pointer still reports down and
    // up.
    const std::vector<Expect> expected = {
        {{{7, P::Began, {100, 100}, {0, 0}}}, true, true, false, {100, 100}},
        {{{7, P::Stationary, {100, 100}, {0, 0}}}, false, true, false, {100, 100}},
        {{{7, P::Moved, {110, 103}, {10, 3}}, {9, P::Began, {300, 300}, {0, 0}}},
         false,
         true,
         false,
         {110, 103}},
        {{{7, P::Ended, {112, 103}, {2, 0}}, {9, P::Stationary, {300, 300}, {0, 0}}},
         false,
         false,
         true,
         {112, 103}},
        {{{9, P::Moved, {320, 300}, {20, 0}}}, false, false, false, {112, 103}},
        {{{9, P::Ended, {320, 300}, {0, 0}}}, false, false, false, {112, 103}},
        {{}, false, false, false, {112, 103}},
        {{{3, P::Ended, {6, 5}, {1, 0}}}, true, false, true, {6, 5}},
    };
    std::vector<Seen> seen = RunFrames(frames);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        // The inner loop indexes expected by the number of touches seen, so the counts have to
        // agree first.
        ASSERT_EQ(seen[i].touches.size(), expected[i].touches.size());
        for (size_t t = 0; t < seen[i].touches.size(); ++t) {
            const auto& [id, phase, position, delta] = expected[i].touches[t];
            EXPECT_EQ(seen[i].touches[t].fingerId, id);
            EXPECT_EQ(seen[i].touches[t].phase, phase);
            EXPECT_EQ(seen[i].touches[t].position, position);
            EXPECT_EQ(seen[i].touches[t].deltaPosition, delta);
        }
        EXPECT_EQ(seen[i].down, expected[i].down);
        EXPECT_EQ(seen[i].held, expected[i].held);
        EXPECT_EQ(seen[i].up, expected[i].up);
        EXPECT_EQ(seen[i].position, expected[i].pointer);
    }
}

TEST(Input, PinchIsTheChangeInSpreadOfTwoFingersPlusTheWheel) {
    const std::vector<std::function<void(Input&)>> frames = {
        [](Input& in) {  // two fingers 100 px apart: no pinch yet
            in.InjectFingerDown(1, {100, 500});
            in.InjectFingerDown(2, {200, 500});
        },
        [](Input& in) {  // both move out by 30: spread 160
            in.InjectFingerMove(1, {70, 500});
            in.InjectFingerMove(2, {230, 500});
        },
        nullptr,
        [](Input& in) {
            in.InjectFingerMove(2, {130, 500});
        },  // together: spread 60
        [](Input& in) {
            in.InjectFingerMove(2, {70, 560});
        },  // around the other: spread stays 60
        [](Input& in) {
            in.InjectFingerUp(1, {70, 500});
        },
        [](Input& in) {
            in.InjectFingerMove(2, {400, 900});
        },  // one finger alone does not pinch
        [](Input& in) {
            in.InjectFingerDown(4, {400, 600});
        },  // a new second finger starts from its spread
        [](Input& in) {
            in.InjectFingerMove(4, {400, 500});
        },  // spread 300 -> 400
        [](Input& in) { in.InjectWheel(2.0f); },
        [](Input& in) {
            in.InjectWheel(-0.5f);
            in.InjectFingerMove(4, {400, 450});  // spread 400 -> 450
        },
    };
    // Read from Input, so the expected values follow if the wheel's scale is changed.
    const float notch = Input::WheelPinchPixels;
    // A value is the new spread minus the previous one: 160 - 100 = 60, then 60 - 160 = -100.
    // Finger 2 moving to (70, 560) stays 60 px from finger 1, so turning gives 0. Landing or
    // lifting a finger gives 0 too, because there is no earlier spread of the same pair to compare
    // with. In the last frame both sources add up: 450 - 400 = 50, less half a notch.
    const std::vector<float> expected = {0, 60, 0, -100, 0, 0, 0, 0, 100, 2 * notch, 50 - 0.5f * notch};
    std::vector<Seen> seen = RunFrames(frames);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i].pinch, expected[i], 1e-3f) << "frame " << i;
    }
}

TEST(Input, TypedTextBackspacesAndSubmitLastOneFrame) {
    std::vector<Seen> seen = RunFrames({
        [](Input& in) {
            in.InjectText("Us");
            in.InjectText("agi");
            in.InjectBackspace();
            in.InjectBackspace();
        },
        nullptr,
        [](Input& in) {
            in.InjectText("うさぎ");
            in.InjectSubmit();
        },
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, "Usagi");
    // Backspaces are counted beside the text and not applied to it. "Usagi" arrives whole with a
    // count of 2, and whoever reads the input has to do the deleting.
    EXPECT_EQ(seen[0].backspaces, 2);
    EXPECT_FALSE(seen[0].submit);
    EXPECT_EQ(seen[1].text, "");
    EXPECT_EQ(seen[1].backspaces, 0);
    EXPECT_EQ(seen[2].text, "うさぎ");
    EXPECT_TRUE(seen[2].submit);
}

}  // namespace
}  // namespace quill::platform
