// The app in the background: no game frames until it is brought back, and quitting from there.
#include "platform/app/app.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

struct FrameCounter : Component {
    int frames = 0;
    int backgrounds = 0, foregrounds = 0;

protected:
    void OnFrame() override { ++frames; }
    void OnBackground() override { ++backgrounds; }
    void OnForeground() override { ++foregrounds; }
};

TEST(App, NoGameFrameRunsWhileInTheBackground) {
    Engine e;
    auto* counter = e.Create("counter")->AddComponent<FrameCounter>();
    int waits = 0;
    e.app.SetBackgroundStep([&] { ++waits; });
    e.Step(3);
    ASSERT_EQ(counter->frames, 3);
    const double gameTime = e.world.Time().time;

    e.app.EnterBackground();
    e.Step(30);  // a minimized window: the loop keeps calling, the game does not move
    EXPECT_EQ(counter->frames, 3);
    EXPECT_EQ(e.Frame(), 3);
    EXPECT_EQ(e.world.Time().time, gameTime);
    EXPECT_EQ(waits, 30);
    EXPECT_EQ(counter->backgrounds, 1);

    e.app.EnterForeground();
    e.Step(2);
    EXPECT_EQ(counter->foregrounds, 1);
    EXPECT_EQ(counter->frames, 5);
    EXPECT_EQ(e.Frame(), 5);
}

TEST(App, AQuitAskedForInTheBackgroundEndsTheApp) {
    Engine e;
    e.Create("counter")->AddComponent<FrameCounter>();
    e.Step(1);
    e.app.EnterBackground();
    e.app.SetBackgroundStep([&] { e.world.RequestQuit(); });  // the window was closed while minimized
    e.Step(1);
    EXPECT_TRUE(e.app.HasQuit());
}

}  // namespace
}  // namespace quill::platform
