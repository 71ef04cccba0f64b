// The frame driver's hook after the first frame.
#include "platform/app/frame_driver.h"

#include <gtest/gtest.h>

#include "platform/scene/scene.h"

namespace quill::platform {
namespace {

TEST(FrameDriver, TheAfterFirstFrameHookRunsOnceTheFirstFrameHasRunAndNeverAgain) {
    DriverOptions options;
    options.clockStart = 1'800'000'000;
    FrameDriver driver(options, [](SceneManager& scenes) { scenes.RegisterScene("Empty", [](Scene&) {}); });
    int calls = 0;
    // Starts at -1, a value no frame count has, so a hook that never ran cannot pass for one.
    int64_t framesAtCall = -1;
    driver.SetAfterFirstFrame([&] {
        ++calls;
        framesAtCall = driver.FramesRun();
    });
    ASSERT_TRUE(driver.Start("Empty"));
    // Starting the scene alone must not fire the hook.
    EXPECT_EQ(calls, 0);
    driver.Step(1);
    EXPECT_EQ(calls, 1);
    // Inside the hook the first frame is already counted, so it runs after that frame and not
    // during it.
    EXPECT_EQ(framesAtCall, 1);
    driver.Step(3);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace quill::platform
