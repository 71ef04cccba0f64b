// How the garden frames the rabbit on a phone and on a wide window, through the headless game and the
// camera's own projection: wholly on screen and above the buttons, at every age.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "garden_ui/btn_canvas.h"
#include "garden_ui/garden_framing.h"
#include "pet/condition/size.h"
#include "platform/app/frame_driver.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;

constexpr int64_t Day = 86400;

// The higher edge of the two buttons, in window pixels from the top.
float ButtonsTop() {
    float top = std::numeric_limits<float>::max();
    for (platform::Component* button :
         std::array<platform::Component*, 2>{FeedBtn::Inst(), TouchBtn::Inst()}) {
        top = std::min(top, button->GetObject().GetComponent<platform::RectTransform>()->WindowRect().min.y);
    }
    return top;
}

struct FramingCase {
    int days;
    float size;
};

TEST(GardenFraming, TheRabbitIsWhollyOnScreenAndAboveTheButtonsAtEveryAge) {
    const FramingCase cases[] = {{0, 15.0f}, {30, 19.5f}, {90, 28.5f}, {110, 30.0f}};
    for (glm::ivec2 window : {glm::ivec2{540, 960}, glm::ivec2{1280, 720}}) {
        for (const FramingCase& c : cases) {
            for (uint64_t seed : {1u, 2u, 3u, 7u}) {
                SCOPED_TRACE(::testing::Message()
                             << window.x << "x" << window.y << " day " << c.days << " seed " << seed);
                TempDir dir;
                auto game = testing::ReturningPlayerGarden(dir, 80, 80, c.days * Day, seed, window);
                ASSERT_NEAR(Size::Inst()->GetCurrentSizeNum(), c.size, 1e-3f);
                // The start, then a few idle seconds: the rabbit sits, grooms and looks around in place.
                for (int sample = 0; sample < 6; ++sample) {
                    game->StepSeconds(0.5);
                    const testing::ScreenBox box = testing::RabbitOnScreen(window);
                    SCOPED_TRACE(::testing::Message()
                                 << "sample " << sample << " box " << box.min.x << "," << box.min.y << " .. "
                                 << box.max.x << "," << box.max.y << " buttons at " << ButtonsTop());
                    ASSERT_TRUE(box.seen);
                    EXPECT_GE(box.min.x, 0.0f);
                    EXPECT_LE(box.max.x, float(window.x));
                    EXPECT_GE(box.min.y, 0.0f);
                    EXPECT_LT(box.max.y, ButtonsTop());
                }
            }
        }
    }
}

}  // namespace
}  // namespace quill
