// The garden camera through the frame loop: follow and look-at, the height floor, orbit and tilt, pinch and
// wheel dolly, scripted moves, the finger on the rabbit, field-item taps and the double tap on the rabbit.
#include "garden_ui/player_camera.h"

#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/player_prefs_keys.h"
#include "platform/store/settings_store.h"

#include <glm/gtc/quaternion.hpp>

#include "garden_ui/camera_scene.h"
#include "pet/behaviour/brain.h"
#include "pet/condition/size.h"
#include "platform/device/device_services.h"
#include "platform/device/haptics.h"
#include "platform/physics/collider.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::Object;
using quill::testing::AgeForSize;
using quill::testing::CameraScene;

// Drives the garden camera one 1/30 s frame at a time: each test builds a scene, injects wheel,
// pointer or finger input or calls a camera method, steps frames and compares the camera's place
// and direction with values worked out by hand. Input is injected before a step, because the step
// is what reads it. Most tests run on a small camera scene; the double tap test starts the whole
// garden, since it needs the brain and its stroking command.
constexpr float FullDeflection = 90.0f;  // pixels of drag: the stick's ring radius at a 540 x 960 window
// At full deflection the orbit turns 100 degrees a second, which is about 3.33 degrees in a frame
// of 1/30 s. Fifteen frames therefore turn it 50 degrees.
constexpr float DegreesPerFrame = 100.0f / 30.0f;

// The tolerance holds for each axis by itself, not for the distance between the points. EXPECT is
// used so that a failure reports every axis that is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Compares unit vectors, so the tolerance is one of direction: 1e-4 is roughly 0.006 degrees,
// whatever the distance. The camera must not stand on the look point, as the direction would then
// have no length to normalise.
void ExpectLooksAt(CameraScene& s) {
    ExpectNear(s.Cam().Forward(), glm::normalize(s.LookPoint() - s.Cam().Position()), 1e-4f);
}

// The distances in metres at which the camera must stop for a rabbit of this size.
struct SizeCase {
    float size;
    float nearBound, farBound;
};

// The rows 19.9 and 20.1 lie on either side of the size where the bounds change, so a moved
// threshold fails here. Each row first dollies in to reach the near bound, then moves the rabbit
// away to reach the far one.
TEST(PlayerCamera, ApproachesToTheNearBoundAndFollowsFromTheFarBoundChosenBySize) {
    const SizeCase cases[] = {
        {15.0f, 0.6f, 1.5f}, {19.9f, 0.6f, 1.5f}, {20.1f, 0.8f, 2.0f}, {30.0f, 0.8f, 2.0f}};
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        CameraScene s(AgeForSize(c.size));
        ExpectLooksAt(s);
        // High enough that the near bound is above the floor.
        s.Cam().SetPosition({0.0f, 0.7f, -0.9f});
        s.Step();
        // One metre closer is past the near bound: the camera stops exactly on it.
        s.In().InjectWheel(10.0f);
        s.Step();
        EXPECT_NEAR(s.DistanceToLookPoint(), c.nearBound, 1e-4f);

        // Four metres off is beyond both far bounds, so the camera has to come after the rabbit;
        // 30 frames give it one second to catch up.
        s.pet->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
        s.Step(30);
        // The far bound is measured to the rabbit's own position, while the near bound above is
        // measured to the look point. Mixing the two up would shift the expected distance by the
        // look point's offset from the rabbit.
        EXPECT_NEAR(glm::distance(s.Cam().Position(), s.pet->GetTransform().Position()), c.farBound, 1e-3f);
        EXPECT_NEAR(s.camera->GetDistanceFromPet(), c.farBound, 1e-3f);
        ExpectLooksAt(s);
    }
}

// The default place and the start places frame the rabbit for its size: inside the dolly bounds and the
// drag's tilt band, so the first pinch or drag moves the camera smoothly instead of snapping it, and at a
// distance that grows with the rabbit.
TEST(PlayerCamera, TheDefaultAndStartPlacesLieWithinTheBoundsAndTheTiltBandForEverySize) {
    const glm::vec3 starts[] = {glm::vec3(0.0f), glm::vec3(0.45f, 0.0f, 0.4f)};
    // Carried over from one size to the next, so the sizes below must stay in rising order.
    // Starting at 0 lets the first size pass with any positive distance.
    float lastDistance = 0.0f;
    for (float size : {15.0f, 20.0f, 25.0f, 30.0f}) {
        for (const glm::vec3& start : starts) {
            SCOPED_TRACE(::testing::Message() << "size " << size << " start " << start.x);
            CameraScene s(AgeForSize(size));
            ASSERT_NEAR(Size::Inst()->GetCurrentSizeNum(), size, 1e-3f);
            // Takes a place and the point it looks at, checks the distance, tilt and height, and
            // returns the distance for the caller to compare. The y of the unit direction is minus
            // the sine of the downward angle: -0.3 is about 17.5 degrees down and -0.5 is 30
            // degrees, so a place must lie strictly between them.
            auto within = [&](const glm::vec3& place, const glm::vec3& look) {
                const float d = glm::distance(place, look);
                EXPECT_GT(d, s.camera->dollyBounds[0]);
                EXPECT_LT(d, s.camera->dollyBounds[1]);
                const float down = glm::normalize(look - place).y;
                EXPECT_LT(down, -0.3f) << "steeper than the drag's shallowest tilt";
                EXPECT_GT(down, -0.5f) << "shallower than its steepest";
                EXPECT_GE(place.y, PlayerCamera::MinHeight);
                return d;
            };
            const float d = within(s.camera->defaultCameraPosition->GetTransform().Position(), s.LookPoint());
            // Compared once for each size. The default place is the same for the second start, so
            // its distance would equal the last one and fail the strict comparison.
            if (start == glm::vec3(0.0f)) {
                EXPECT_GT(d, lastDistance) << "a bigger rabbit is seen from farther";
                lastDistance = d;
            }
            // Start places are laid out around where the rabbit is when the camera first runs.
            s.pet->GetTransform().SetPosition(start);
            // Called again after the rabbit has moved, so that the three places are laid out
            // around its new position and not around the one it had when the scene was built.
            s.camera->PlaceCameraPositions();
            ASSERT_EQ(s.camera->randomCameraPositions.size(), 3u);
            for (Object* place : s.camera->randomCameraPositions) {
                within(place->GetTransform().Position(), s.LookPoint());
            }
            // The default place stays before the rabbit's home wherever the rabbit is.
            s.pet->GetTransform().SetPosition(glm::vec3(0.0f));
            // With no duration the camera is at the default place at once. The step after it lets
            // the frame loop apply its bounds, so a place outside them would show up as a jump in
            // the checks below.
            s.camera->MoveToDefaultPosition(0.0f);
            s.Step();
            within(s.Cam().Position(), s.LookPoint());
            ExpectLooksAt(s);
        }
    }
}

// First puts the camera under the floor by hand, where one frame must lift it straight up with x
// and z unchanged. Then it tries to get there by dolly and tilt.
TEST(PlayerCamera, NeverGoesBelowTheFloor) {
    CameraScene s;
    s.Cam().SetPosition({0.4f, 0.05f, -0.6f});
    s.Step();
    ExpectNear(s.Cam().Position(), {0.4f, PlayerCamera::MinHeight, -0.6f}, 1e-6f);
    EXPECT_EQ(s.camera->GetGroundPosition(), glm::vec3(0.4f, 0.0f, -0.6f));

    // Close in and tilt up as far as the stick allows, in every direction.
    s.In().InjectWheel(10.0f);
    s.Step();
    // The drags run one after another on the same camera, so each starts from where the last one
    // left it, already close to the rabbit.
    for (glm::vec2 drag : {glm::vec2(0, FullDeflection), glm::vec2(FullDeflection, FullDeflection),
                           glm::vec2(-FullDeflection, FullDeflection), glm::vec2(0, -FullDeflection)}) {
        glm::vec2 from = s.ScreenCentre();
        s.Press(from);
        s.MoveTo(from + drag);
        for (int i = 0; i < 60; ++i) {
            s.Step();
            // Checked after each frame and not just at the end, so a dip that lasts a single frame
            // is caught too. The 1e-6 allows for float rounding at the floor itself.
            ASSERT_GE(s.Cam().Position().y, PlayerCamera::MinHeight - 1e-6f);
        }
        s.Release(from + drag);
    }
}

// A drag held for a number of frames and the signed turn about the vertical axis it must give in
// total.
struct OrbitCase {
    glm::vec2 drag;
    int frames;
    float yawDegrees;
};

// The expected place comes from turning the starting offset from the look point about the y axis,
// so height and distance must both stay as they were. For example, -90 pixels held for 9 frames
// gives -30 degrees, and three times the ring radius for 6 frames gives 20 degrees, no faster than
// the rim itself.
TEST(PlayerCamera, AOneFingerDragOrbitsAroundTheLookPoint) {
    const OrbitCase cases[] = {
        {{FullDeflection, 0}, 15, 15 * DegreesPerFrame},
        {{-FullDeflection, 0}, 9, -9 * DegreesPerFrame},
        {{FullDeflection * 3, 0}, 6, 6 * DegreesPerFrame},  // past the rim: still full speed
        {{4, 0}, 10, 0.0f},                                 // inside the dead zone
    };
    for (const OrbitCase& c : cases) {
        SCOPED_TRACE(c.drag.x);
        CameraScene s;
        // The look point and the start are read before the drag, since the drag moves the camera
        // away from the place the turn is reckoned from.
        const glm::vec3 look = s.LookPoint();
        const glm::vec3 start = s.Cam().Position();
        s.HoldDrag(c.drag, c.frames);
        glm::quat turn = glm::angleAxis(glm::radians(c.yawDegrees), glm::vec3(0, 1, 0));
        ExpectNear(s.Cam().Position(), look + turn * (start - look), 1e-4f);
        ExpectLooksAt(s);
    }
}

TEST(PlayerCamera, TiltStaysBetweenLookingDownSeventeenAndThirtyDegrees) {
    CameraScene s;
    glm::vec2 from = s.ScreenCentre();
    // Up the screen tilts the view down; the tilt stops once past 30 degrees.
    s.Press(from);
    s.MoveTo(from + glm::vec2(0, -FullDeflection));
    s.Step(60);
    const float down = s.Cam().Forward().y;
    EXPECT_LT(down, -0.5f);
    EXPECT_GT(down, -0.56f);
    // The finger is still held, so these frames prove that the tilt rests at its limit and does
    // not creep or swing back.
    s.Step(20);
    EXPECT_NEAR(s.Cam().Forward().y, down, 1e-5f);
    // Down the screen tilts it up, until it looks down less than about 17.5 degrees.
    s.MoveTo(from + glm::vec2(0, FullDeflection));
    // The finger goes straight from full up to full down without being lifted, so the camera must
    // leave one limit and reach the other within a single drag.
    s.Step(60);
    const float up = s.Cam().Forward().y;
    EXPECT_GT(up, -0.3f);
    EXPECT_LT(up, -0.24f);
    s.Step(20);
    EXPECT_NEAR(s.Cam().Forward().y, up, 1e-5f);
    s.Release(from);
    ExpectLooksAt(s);
}

// One gesture and the distance it must leave. With toNearBound set, distanceChange is ignored and
// the near bound itself is expected.
struct PinchCase {
    const char* name;
    float spreadChange;  // pixels; 0 for the wheel row
    float wheelNotches;
    float distanceChange;  // metres toward the look point is negative
    bool toNearBound;
};

// A change of 40 pixels in the spread and one wheel notch are both worth 0.1 m. The bounds act
// differently: a spread that would go too near ends on the near bound, while a pinch that would go
// past the far one leaves the distance as it was, hence its expected change of 0.
TEST(PlayerCamera, PinchAndWheelDollyWithinTheBounds) {
    const PinchCase cases[] = {
        {"spread a little", 40.0f, 0, -0.1f, false},
        {"pinch a little", -40.0f, 0, 0.1f, false},
        {"spread past the near bound", 400.0f, 0, 0, true},
        {"pinch past the far bound", -400.0f, 0, 0.0f, false},
        {"wheel forward", 0, 1.0f, -0.1f, false},
        {"wheel back", 0, -1.0f, 0.1f, false},
    };
    for (const PinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScene s;
        s.Cam().SetPosition({0.0f, 0.7f, -0.9f});
        s.Step();
        const float before = s.DistanceToLookPoint();
        const glm::vec2 centre = s.ScreenCentre();
        const float half = 250.0f;
        if (c.wheelNotches != 0) {
            s.In().InjectWheel(c.wheelNotches);
            s.Step();
        } else {
            s.In().InjectFingerDown(0, centre - glm::vec2(half, 0));
            s.In().InjectFingerDown(1, centre + glm::vec2(half, 0));
            // Both fingers need a frame on the screen first, 500 pixels apart, so that the move in
            // the next frame counts as a change of spread.
            s.Step();
            // Each finger takes half of the change. For 40 pixels they end 270 from the centre,
            // 540 apart instead of 500; for -400 they end 50 from it, so they do not cross.
            const glm::vec2 apart(half + c.spreadChange * 0.5f, 0);
            s.In().InjectFingerMove(0, centre - apart);
            s.In().InjectFingerMove(1, centre + apart);
            s.Step();
            s.In().InjectFingerUp(0, centre - apart);
            s.In().InjectFingerUp(1, centre + apart);
            s.Step(2);
        }
        // 0.6 is the near bound of the sizes under 20 in the first test, so this row relies on the
        // scene's default rabbit being that small.
        EXPECT_NEAR(s.DistanceToLookPoint(), c.toNearBound ? 0.6f : before + c.distanceChange, 1e-4f);
        EXPECT_FALSE(s.camera->dollyActive);
    }
}

// Calls the button handler directly, and each call stands for one frame. One call inward gives
// -0.1 m, and two outward from there give +0.1 m against the start.
TEST(PlayerCamera, HeldDollyButtonsMoveATenthOfAMetreAFrame) {
    CameraScene s;
    s.Cam().SetPosition({0.0f, 0.7f, -0.9f});
    s.Step();
    const float before = s.DistanceToLookPoint();
    s.camera->dollyInButtonPushDown = true;
    s.camera->DollyWithButtons();
    EXPECT_NEAR(s.DistanceToLookPoint(), before - 0.1f, 1e-4f);
    s.camera->dollyInButtonPushDown = false;
    s.camera->dollyOutButtonPushDown = true;
    s.camera->DollyWithButtons();
    s.camera->DollyWithButtons();
    EXPECT_NEAR(s.DistanceToLookPoint(), before + 0.1f, 1e-4f);
    s.camera->dollyOutButtonPushDown = false;
    // A call with neither button down is what ends the dolly, so the flag is checked only after
    // it.
    s.camera->DollyWithButtons();
    EXPECT_FALSE(s.camera->dollyActive);
}

// The finger left over from a pinch must stay dead until the screen is clear; otherwise the view
// would swing as soon as the other finger lifts.
TEST(PlayerCamera, LiftingOneFingerOfAPinchDoesNotOrbitUntilEveryFingerIsUp) {
    CameraScene s;
    const glm::vec2 centre = s.ScreenCentre();
    s.In().InjectFingerDown(0, centre);
    s.In().InjectFingerDown(1, centre + glm::vec2(100, 0));
    s.Step();
    s.In().InjectFingerUp(1, centre + glm::vec2(100, 0));
    s.Step();
    const glm::vec3 held = s.Cam().Position();
    s.In().InjectFingerMove(0, centre + glm::vec2(FullDeflection, 0));
    s.Step(10);
    ExpectNear(s.Cam().Position(), held, 1e-6f);
    s.In().InjectFingerUp(0, centre + glm::vec2(FullDeflection, 0));
    // These frames see no finger at all, which is what allows the next one to orbit.
    s.Step(2);

    // The same drag by a fresh finger now has to move the camera. Without this half the test would
    // also pass if one finger could not orbit at all.
    s.In().InjectFingerDown(0, centre);
    s.Step();
    s.In().InjectFingerMove(0, centre + glm::vec2(FullDeflection, 0));
    s.Step(10);
    EXPECT_GT(glm::distance(s.Cam().Position(), held), 0.1f);
}

// Durations are counted in frames of 1/30 s: 1.5 s is 45 frames, so the player is still held off
// after 44 and free after the next one.
TEST(PlayerCamera, ScriptedMovesTakeTheirDurationAndHoldThePlayerOff) {
    CameraScene s;
    const float scale = Size::Inst()->GetScaleNum();
    // The rabbit faces -z, so its right is -x.
    const glm::vec3 close = glm::vec3(-0.18f, 0.56f, -0.66f) * scale;
    s.camera->MoveToClosePosition(1.5f);
    EXPECT_TRUE(s.camera->cameraIsControlledByOutside);
    s.Step(44);
    EXPECT_TRUE(s.camera->cameraIsControlledByOutside);
    s.Step();
    EXPECT_FALSE(s.camera->cameraIsControlledByOutside);
    // On its last frame the move puts the camera exactly on its target, even below the floor. The
    // floor is applied from the following frame, so both positions are checked in turn.
    ExpectNear(s.Cam().Position(), close, 1e-5f);
    // A newborn's close-up point is under the floor: the next frame lifts it.
    s.Step();
    ExpectNear(s.Cam().Position(), {close.x, std::max(close.y, PlayerCamera::MinHeight), close.z}, 1e-5f);
    ExpectLooksAt(s);

    // A new move kills the running one: its completion never clears the flag early.
    const glm::vec3 home = s.camera->defaultCameraPosition->GetTransform().Position();
    s.camera->MoveToDefaultPosition(2.0f);
    s.Step(20);
    s.camera->MoveToClosePosition(1.5f);
    s.Step(25);
    // The two killed moves had 15 and 20 frames left (60 - 45 and 45 - 25). Both would have ended
    // within the 59 frames stepped here, so a completion that was still alive would have cleared
    // the flag before the check.
    s.camera->MoveToDefaultPosition(2.0f);
    s.Step(59);
    EXPECT_TRUE(s.camera->cameraIsControlledByOutside);
    s.Step();
    EXPECT_FALSE(s.camera->cameraIsControlledByOutside);
    ExpectNear(s.Cam().Position(), home, 1e-5f);

    // No duration: there at once.
    s.camera->MoveToClosePosition(0.0f);
    EXPECT_FALSE(s.camera->cameraIsControlledByOutside);
    ExpectNear(s.Cam().Position(), close, 1e-6f);
}

TEST(PlayerCamera, AMealsCloseUpAimsBetweenTheLookPointAndTheFoodAndTheNextMoveAimsBack) {
    CameraScene s(AgeForSize(28.0f));  // grown: the close-up point is above the floor
    const float scale = Size::Inst()->GetScaleNum();
    const glm::vec3 food = glm::vec3(0.0f, 0.0f, -0.25f) * scale;  // in front of the rabbit, which faces -z
    // The expected aim lies on the line from the look point to the food, MealAimShare of the way
    // along it.
    const glm::vec3 meal = s.LookPoint() + (food - s.LookPoint()) * PlayerCamera::MealAimShare;
    // Gives the cosine of the angle between the view and the point, 1 when it is dead ahead. A
    // value below 0.99999 means more than about a quarter of a degree off.
    auto aimsAt = [&](const glm::vec3& point) {
        return glm::dot(s.Cam().Forward(), glm::normalize(point - s.Cam().Position()));
    };
    s.camera->MoveToMealPosition(1.5f, food);
    s.Step(20);
    EXPECT_LT(aimsAt(meal), 0.99999f) << "the aim turns over with the move, not at once";
    EXPECT_LT(aimsAt(s.LookPoint()), 0.99999f);
    // Makes 46 frames in all, one more than the move's 45, so the camera has arrived and has run
    // one ordinary frame since.
    s.Step(26);
    ExpectNear(s.Cam().Position(), s.camera->GetClosePosition(), 1e-5f);
    ExpectNear(s.Cam().Forward(), glm::normalize(meal - s.Cam().Position()), 1e-4f);
    ExpectNear(s.camera->GetAimPoint(), meal, 1e-5f);

    s.camera->MoveToDefaultPosition(2.0f);
    s.Step(61);
    EXPECT_FALSE(s.camera->cameraIsControlledByOutside);
    ExpectLooksAt(s);
    ExpectNear(s.camera->GetAimPoint(), s.LookPoint(), 1e-6f);

    // Stroking's close-up keeps the look point; no duration aims at once.
    s.camera->MoveToMealPosition(0.0f, food);
    s.Step();
    ExpectNear(s.Cam().Forward(), glm::normalize(meal - s.Cam().Position()), 1e-4f);
    s.camera->MoveToClosePosition(0.0f);
    s.Step();
    ExpectLooksAt(s);
}

TEST(PlayerCamera, WhileAScriptedMoveRunsDragsAndPinchesAreIgnoredButTheRabbitIsFollowed) {
    // Plays the same 50 frames with or without the player's gestures and returns the camera's
    // position after each one, so the two runs can be compared frame by frame.
    auto run = [](bool withGestures) {
        CameraScene s;
        s.camera->MoveToClosePosition(1.5f);
        std::vector<glm::vec3> path;
        const glm::vec2 centre = s.ScreenCentre();
        for (int frame = 0; frame < 50; ++frame) {
            if (withGestures && frame == 2) s.In().InjectPointerDown(centre);
            if (withGestures && frame == 3) s.In().InjectPointerMove(centre + glm::vec2(FullDeflection, -40));
            if (withGestures && frame % 5 == 0) s.In().InjectWheel(2.0f);
            if (withGestures && frame == 30) s.In().InjectPointerUp(centre);
            // The rabbit moves in both runs, halfway through the scripted move. The look-at check
            // after the loop then shows that the camera followed it.
            if (frame == 20) s.pet->GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
            s.Step();
            path.push_back(s.Cam().Position());
        }
        s.Step();
        ExpectLooksAt(s);
        return path;
    };
    const std::vector<glm::vec3> still = run(false);
    const std::vector<glm::vec3> played = run(true);
    // The lengths must agree before the loop below indexes both paths.
    ASSERT_EQ(still.size(), played.size());
    for (size_t i = 0; i < still.size(); ++i) ExpectNear(played[i], still[i], 1e-6f);
}

TEST(PlayerCamera, TouchModeReportsAFingerOnTheRabbit) {
    CameraScene s;
    s.camera->SwitchCameraMode(CameraMode::touch);
    // Read once and used throughout, which works because the camera stays still in touch mode, as
    // the check on its position confirms.
    const glm::vec2 rabbit = s.RabbitOnScreen();
    const glm::vec2 sky(20, 20);
    const glm::vec3 start = s.Cam().Position();

    s.Press(rabbit);
    EXPECT_TRUE(s.camera->IsTouching);
    s.MoveTo(sky);
    EXPECT_FALSE(s.camera->IsTouching);
    s.MoveTo(rabbit);
    EXPECT_TRUE(s.camera->IsTouching);
    s.Release(rabbit);
    EXPECT_FALSE(s.camera->IsTouching);
    // Stroking does not turn the camera.
    ExpectNear(s.Cam().Position(), start, 1e-6f);

    // Fingers: only a single finger is read; two keep the last answer.
    s.In().InjectFingerDown(0, rabbit);
    s.Step();
    EXPECT_TRUE(s.camera->IsTouching);
    s.In().InjectFingerDown(1, sky);
    // The first finger has now left the rabbit, yet the answer must stay true while two fingers
    // are down. It turns false only once the second is up and the first is read again, alone.
    s.In().InjectFingerMove(0, sky);
    s.Step();
    EXPECT_TRUE(s.camera->IsTouching);
    s.In().InjectFingerUp(1, sky);
    s.Step(2);
    EXPECT_FALSE(s.camera->IsTouching);
    s.In().InjectFingerMove(0, rabbit);
    s.Step();
    EXPECT_TRUE(s.camera->IsTouching);
    s.In().InjectFingerUp(0, rabbit);
    s.Step();
    EXPECT_FALSE(s.camera->IsTouching);
}

// A field item on the screen and whether a tap on it must be reported. Layer, tag and camera mode
// all have to be right; each later row spoils just one of them.
struct ItemCase {
    const char* name;
    int layer;
    const char* tag;
    CameraMode mode;
    bool reported;
};

TEST(PlayerCamera, ATapOnAFieldItemVibratesAndReportsIt) {
    const ItemCase cases[] = {
        {"field item", PlayerCamera::MashroomLayerIndex, "ItemMashroom", CameraMode::normal, true},
        {"untagged", PlayerCamera::MashroomLayerIndex, "", CameraMode::normal, false},
        {"other layer", 0, "ItemMashroom", CameraMode::normal, false},
        {"no control", PlayerCamera::MashroomLayerIndex, "ItemMashroom", CameraMode::disableControll, false},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        CameraScene s;
        // The world owns the service and the test keeps a pointer to count its plays. Being new
        // for each row, the counter starts at 0.
        auto* haptics = &s.world.Set<platform::Haptics>(std::make_unique<platform::DesktopHaptics>());
        Object* item = s.Create("Mushroom");
        item->SetLayer(c.layer);
        item->SetTag(c.tag);
        // Stands 0.4 m ahead and 0.1 m to the right of the camera, so the tap has to use the
        // finger's own position and not the middle of the screen.
        item->GetTransform().SetPosition(s.Cam().Position() + s.Cam().Forward() * 0.4f +
                                         s.Cam().Right() * 0.1f);
        item->AddComponent<platform::SphereCollider>()->radius = 0.04f;
        std::vector<Object*> touched;
        s.camera->touchedItemHook = [&touched](Object& o) { touched.push_back(&o); };
        s.camera->SwitchCameraMode(c.mode);

        const glm::vec2 at = s.Screen(item->GetTransform().Position());
        s.Press(at);
        s.Release(at);
        // Comparing the whole list also catches an item that is reported twice for one tap.
        EXPECT_EQ(touched, c.reported ? std::vector<Object*>{item} : std::vector<Object*>{});
        EXPECT_EQ(haptics->PlayCount(platform::HapticPreset::HeavyImpact), c.reported ? 1 : 0);
    }
}

TEST(PlayerCamera, SwitchesItsSphereColliderAndItsCamera) {
    CameraScene s;
    auto* sphere = s.camera->GetObject().GetComponent<platform::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    s.camera->InactivateCollider();
    EXPECT_FALSE(sphere->Enabled());
    s.camera->ActivateCollider();
    EXPECT_TRUE(sphere->Enabled());
    s.camera->Inactivate();
    EXPECT_FALSE(s.camera->myCamera->Enabled());
    s.camera->ActivateCamera();
    EXPECT_TRUE(s.camera->myCamera->Enabled());
}

// The real garden, with its brain and its stroking command.
struct DoubleTapCase {
    const char* name;
    // Counted from one press to the next, including the frame of the first press.
    int framesBetweenPresses;
    bool onRabbit;
    bool strokes;
};

TEST(PlayerCamera, TwoQuickTapsOnTheRabbitStartStroking) {
    const DoubleTapCase cases[] = {
        {"0.15 s apart", 5, true, true},   // 5 frames of 1/30 s: the nearest to 0.15 s past it
        {"0.25 s apart", 8, true, false},  // the first tap ran out at 0.2 s; the second starts anew
        {"on empty ground", 5, false, false},
    };
    for (const DoubleTapCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        {
            // The inner block closes this store before the game opens the same directory.
            platform::SettingsStore store(dir.Path(), testing::TestClockStart);
            store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);  // no opening holding the rabbit
            ASSERT_TRUE(store.Save());
        }
        auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        game->Step(3);
        testing::LiftStartupCover(*game);
        PlayerCamera* camera = PlayerCamera::Inst();
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->joystick, nullptr);
        platform::Input& in = game->GetWorld().GetInput();
        // Worked out again before each press, because the rabbit may have moved in the frames
        // between them.
        auto target = [&] {
            if (!c.onRabbit) return glm::vec2(270, 930);  // the grass at the bottom edge
            Object* area = Body::Inst()->GetObject().FindChild("TouchCollider");
            glm::vec3 p = camera->myCamera->WorldToScreenPoint(
                area->GetTransform().TransformPoint({0, 0.13f, 0.02f}), {540.0f, 960.0f});
            return glm::vec2(p.x, p.y);
        };
        glm::vec2 at = target();
        in.InjectPointerMove(at);
        in.InjectPointerDown(at);
        game->Step();
        in.InjectPointerUp(at);
        // The press has already used one frame, so this makes up the rest: 1 + 4 = 5 frames, about
        // 0.17 s, or 1 + 7 = 8 frames, about 0.27 s.
        game->Step(c.framesBetweenPresses - 1);
        at = target();
        in.InjectPointerMove(at);
        in.InjectPointerDown(at);
        game->Step();
        in.InjectPointerUp(at);
        game->Step(15);

        Brain* brain = Brain::Inst();
        // The order matters: the selected command is tested for null before its key is read.
        const bool stroking = brain->IsPlayingCommand() && brain->SelectedCommand() &&
                              brain->SelectedCommand()->GetCommandKey() == CommandKey::Touch;
        EXPECT_EQ(stroking, c.strokes);
    }
}

}  // namespace
}  // namespace quill
