// The butterflies and birds over a long run of the real garden: inside the bounds, clear of the rabbit, the
// camera and the garden's objects, moving smoothly, beating their wings and alighting now and then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include <glm/geometric.hpp>

#include "collection/flight/flight_flock.h"
#include "collection/flight/flight_object.h"
#include "collection/flight/flight_object_manager.h"
#include "collection/flight/flight_path.h"
#include "collection/flight/flight_space.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "progression/item_manager.h"
#include "test_support.h"

namespace quill {
namespace {

using K = Item::ItemKey;

// Owning all ten lets the long run demand that each entry of flightObjects is active in each
// frame.
const std::vector<K> AllFlyers{K::ButterflyDarkBlue, K::ButterflyRed,  K::ButterflyWhite, K::ButterflyBrown,
                               K::ButterflyBlack,    K::ButterflyBlue, K::BirdRed,        K::BirdBlue,
                               K::BirdYellow,        K::BirdBrown};

// Running record of one flyer, created with these defaults when the map first sees its key. The
// wing extremes start the wrong way round, so the first airborne sample replaces both; a flyer
// never seen in the air would end with a range of -20 and fail the wing check.
struct Watch {
    int frames = 0;
    int perchings = 0;
    bool wasPerched = false;
    float lowestWing = 10.0f, highestWing = -10.0f;
    glm::vec3 last{0.0f};
    float travelled = 0.0f;
};

TEST(FlightPath, EveryFlyerStaysInTheGardenClearOfTheRabbitCameraAndObjectsOverTenMinutes) {
    testing::TempDir dir;
    auto game = testing::ReturningPlayerGarden(dir, 90, 90, 30 * 86400);
    ItemManager::SaveMyItemKeys(AllFlyers);
    FlightObjectManager::Inst()->UpdateFlightObjectsActiveStatus();
    FlightFlock* flock = FlightObjectManager::Inst()->GetObject().GetComponent<FlightFlock>();
    ASSERT_NE(flock, nullptr);
    game->Step(2);
    // With no obstacles or perches, the clearance check would prove nothing and no alighting could
    // be counted, so the run stops here.
    ASSERT_FALSE(flock->space.obstacles.empty());
    ASSERT_FALSE(flock->space.perches.empty());

    std::map<K, Watch> watch;
    // Ten minutes of 60 seconds at 30 frames each: 18,000 frames.
    const int frames = 10 * 60 * 30;
    for (int frame = 0; frame < frames; ++frame) {
        game->Step(1);
        const FlightSpace& space = flock->space;
        for (const auto& ref : FlightObjectManager::Inst()->flightObjects) {
            FlightObject* f = ref.Get();
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->GetObject().ActiveSelf());
            const FlightMotion* motion = f->GetObject().GetComponent<FlightMotion>();
            ASSERT_TRUE(motion->path.has_value());
            const FlightPose& pose = motion->path->Pose();
            const glm::vec3 p = f->GetObject().GetTransform().Position();
            Watch& w = watch[f->GetItemKey()];
            const std::string where = std::string(platform::EnumName(f->GetItemKey())) + " frame " +
                                      std::to_string(frame) + " at " + std::to_string(p.x) + ", " +
                                      std::to_string(p.y) + ", " + std::to_string(p.z) + " phase " +
                                      std::to_string(static_cast<int>(motion->path->GetPhase())) + " perch " +
                                      std::to_string(motion->path->PerchIndex());
            // Leaving the bounds is reported and the run goes on, while the clearance checks below
            // end the test at the first failure.
            EXPECT_TRUE(space.InBounds(p, 0.0f, true)) << where;
            ASSERT_GT(space.KeepOutClearance(p), 0.0f) << where;
            // Only what stands under a perch may come this close, while it alights there.
            const glm::vec3* perch = motion->path->NearPerch();
            // Without a perch nearby the pointer is null and nearPerch is false, so the obstacle
            // check applies in full. The keep-out check above has no such exemption.
            const bool nearPerch = perch && glm::distance(p, *perch) < 0.25f;
            if (!nearPerch) {
                ASSERT_GT(space.ObstacleClearance(p), 0.0f) << where;
            }
            // On the first frame there is no earlier position, and measuring from the default
            // origin would look like a jump.
            if (w.frames > 0) {
                const float step = glm::distance(p, w.last);
                // At most twice its cruising speed within a frame, and the butterfly's bobbing: no jumps.
                const FlightStyle& style = motion->style;
                // Peak speed of a sine swing is its height times 2 pi times its frequency; the 1.3
                // leaves a margin. The sum below is divided by 30 to give a distance per frame.
                // For example, a speed of 0.6 with no flutter allows a step under 1.2 / 30 + 0.005
                // = 0.045.
                const float bob = style.flutter * 6.2832f * style.wingBeatsPerSecond * 1.3f;
                ASSERT_LT(step, (style.speed * 2.0f + bob) / 30.0f + 0.005f) << where;
                w.travelled += step;
            }
            w.last = p;
            ++w.frames;
            // Counts the change from flying to perched, so one long rest counts once.
            if (pose.perched && !w.wasPerched) ++w.perchings;
            w.wasPerched = pose.perched;
            // Wings are sampled in the air only, so a pose held while perched cannot widen the
            // range and pass for beating.
            if (!pose.perched) {
                w.lowestWing = std::min(w.lowestWing, pose.wing);
                w.highestWing = std::max(w.highestWing, pose.wing);
            }
        }
    }
    int perchings = 0;
    for (const auto& [key, w] : watch) {
        const std::string name(platform::EnumName(key));
        EXPECT_GT(w.travelled, 20.0f) << name;
        EXPECT_GT(w.highestWing - w.lowestWing, 0.8f) << name << " beats its wings";
        perchings += w.perchings;
        EXPECT_GE(w.perchings, 1) << name << " alights now and then";
    }
    // One landing each would give only ten, so the flyers must average two.
    EXPECT_GE(perchings, 20);
}

// A keep-out sweeping straight through where a butterfly flies: the butterfly gets out of its way.
TEST(FlightPath, GivesWayToAKeepOutMovingThroughItsPath) {
    // Built by hand without a game: only the radius and one keep-out are set, so nothing else
    // steers the outcome.
    FlightSpace space;
    space.radius = 4.0f;
    std::vector<uint8_t> claimed;
    struct Case {
        glm::vec3 from, velocity;
        float radius;
    } cases[] = {
        {{-3.0f, 0.4f, 0.0f}, {0.4f, 0.0f, 0.0f}, 0.3f},   // a walking rabbit's height, across
        {{0.0f, 0.5f, -3.0f}, {0.0f, 0.0f, 0.6f}, 0.3f},   // a camera coming forward
        {{2.5f, 0.3f, 2.5f}, {-0.3f, 0.0f, -0.3f}, 0.4f},  // diagonally, larger
    };
    for (const Case& c : cases) {
        // Three cases with five seeds make fifteen flights of 450 frames. Path and keep-out are
        // set up afresh for each, so no flight inherits the end of the last.
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            FlightPath path(FlightStyle::Butterfly(), seed);
            // Its speed is known, as the flock measures it from frame to frame.
            space.keepOuts = {{c.from, c.radius, c.velocity}};
            path.Start(space, glm::vec3(0.0f, 0.45f, 0.0f));
            for (int frame = 0; frame < 30 * 15; ++frame) {
                // The keep-out moves before the path steps, so the butterfly answers to its
                // present place. In the first case it covers 0.4 * 15 = 6 units, from x = -3 to 3,
                // and at 7.5 seconds passes 0.05 below the starting point, well within its 0.3
                // radius: a butterfly that stayed put would fail.
                space.keepOuts[0].center += c.velocity / 30.0f;
                path.Step(1.0f / 30.0f, space, claimed);
                ASSERT_GT(space.KeepOutClearance(path.Pose().position), 0.0f)
                    << "seed " << seed << " frame " << frame << " phase "
                    << static_cast<int>(path.GetPhase());
            }
        }
    }
}

}  // namespace
}  // namespace quill
