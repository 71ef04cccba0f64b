// The garden camera's follow, look-at, orbit, dolly, taps and scripted moves.
#include "garden_ui/player_camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "foundation/list_extension.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/body/player_vibration.h"
#include "pet/condition/size.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/easing.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/ui_event_system.h"

namespace quill {
namespace {

using platform::Transform;

// Position and orientation turn by the same quaternion, so the distance to the point is kept and
// the point stays where it was in the view. For example, (0, 0, -1) turned 90 degrees about the y
// axis through the origin lands on (-1, 0, 0). A near-zero axis is refused because normalizing it
// would give NaN.
void RotateAround(Transform& t, const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (degrees == 0.0f || glm::length(axis) < 1e-6f) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    t.SetPosition(point + q * (t.Position() - point));
    t.SetRotation(q * t.Rotation());
}

}  // namespace

void PlayerCamera::OnSingletonCreate() {
    myCamera = GetObject().GetComponent<platform::Camera>();
    cameraMode = CameraMode::normal;
}

void PlayerCamera::ChooseDollyBounds() {
    if (Size* size = Size::Inst()) {
        // A size of 19.9 gets 0.6 to 1.5, while exactly 20 already gets 0.8 to 2.0. Without a Size
        // the previous bounds stay.
        dollyBounds = size->GetCurrentSizeNum() < 20.0f ? std::array<float, 2>{0.6f, 1.5f}
                                                        : std::array<float, 2>{0.8f, 2.0f};
    }
}

void PlayerCamera::OnFirstRun() {
    ChooseDollyBounds();
    // Must come before the random pick below, which copies the position of one of the places laid
    // out here.
    PlaceCameraPositions();
    if (!randomCameraPositions.empty()) {
        if (platform::Object* start = ListExtension::GetAtRandom(randomCameraPositions)) {
            GetTransform().SetPosition(start->GetTransform().Position());
        }
    }
}

void PlayerCamera::OnFrame() {
    Body* body = Body::TryInst();
    if (!body) return;
    Transform& t = GetTransform();
    const glm::vec3 petPosition = body->GetTransform().Position();

    float distance = glm::distance(petPosition, t.Position());
    // The step is as long as the excess: at distance 2.5 with a far bound of 2.0 it is 0.5. The
    // distance is taken to the rabbit's position, not to its look point, which is what the dolly
    // measures from.
    if (distance >= dollyBounds[1]) t.Translate(t.Forward() * (distance - dollyBounds[1]));
    KeepAboveFloor();
    const glm::vec3 lookPoint = body->GetCameraLookPosition();
    // Before GetAimPoint, which blends with the framing_ computed here; the other way round the
    // aim would lag the move by a frame.
    UpdateFraming();
    t.LookAt(GetAimPoint());

    if (cameraMode == CameraMode::touch) {
        DetectFingerOnRabbit();
        return;
    }
    // A scripted move's tween writes the camera's position too, so gestures wait until it has
    // released the camera.
    if (cameraMode == CameraMode::disableControll || cameraIsControlledByOutside) return;

    TapFieldItem();
    Gesture(lookPoint);
    DoubleTap();
    // A dolly or tilt near the ground must not dip under the floor before the frame is drawn.
    KeepAboveFloor();
    // Aimed again because the gestures and the floor check may have moved the camera since the
    // first LookAt.
    t.LookAt(GetAimPoint());
}

void PlayerCamera::KeepAboveFloor() {
    glm::vec3 p = GetTransform().Position();
    if (p.y < MinHeight) GetTransform().SetPosition({p.x, MinHeight, p.z});
}

// The touch screen's fingers, or on a desktop the mouse button while it is held (and in the frame it is
// let go, as a lifted finger still counts in its last frame).
int PlayerCamera::GestureTouchCount() const {
    const platform::Input& in = GetWorld().GetInput();
    if (in.TouchCount() > 0) return in.TouchCount();
    return in.GetMouseButton() || in.GetMouseButtonUp() ? 1 : 0;
}

// A press began this frame and the UI did not take it.
bool PlayerCamera::PressedOnScene() const {
    if (!GetWorld().GetInput().GetMouseButtonDown()) return false;
    platform::UiEventSystem* ui = platform::UiEventSystem::Current();
    return !(ui && ui->PressedOnUiThisFrame());
}

// hitObject may be null when only the yes or no matters; on a miss it is left untouched, so
// callers that pass it start it at null.
bool PlayerCamera::PointerRayHits(uint32_t layerMask, float maxDistance, platform::Object** hitObject) const {
    if (!myCamera) return false;
    const auto& display = GetWorld().Display();
    glm::vec2 viewport(static_cast<float>(display.windowWidth), static_cast<float>(display.windowHeight));
    platform::Ray ray = myCamera->ScreenPointToRay(GetWorld().GetInput().MousePosition(), viewport);
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray, maxDistance, layerMask, &hit)) return false;
    if (hitObject) *hitObject = hit.object;
    return true;
}

void PlayerCamera::DetectFingerOnRabbit() {
    if (GestureTouchCount() != 1) return;
    // The ray is only as long as the camera's distance to the rabbit's position, so colliders on
    // that layer beyond this reach do not count.
    IsTouching = PointerRayHits(rabbitLayer, GetDistanceFromPet(), nullptr);
    // The release frame still counts as one touch, so it gets this far and clears the flag even if
    // the ray has just hit.
    if (GetWorld().GetInput().GetMouseButtonUp()) IsTouching = false;
}

void PlayerCamera::TapFieldItem() {
    if (!PressedOnScene()) return;
    platform::Object* item = nullptr;
    // No length limit here, unlike the rabbit's rays. An object must be on the layer and also
    // carry the tag to count as a tapped item.
    if (!PointerRayHits(mashroomLayer, platform::Physics::Infinity, &item) || !item) return;
    if (!item->CompareTag(ItemMashroomTag)) return;
    if (PlayerVibration* vibration = PlayerVibration::TryInst()) vibration->PlayTapMushroomVibe();
    if (touchedItemHook) touchedItemHook(*item);
}

void PlayerCamera::Gesture(const glm::vec3& lookPoint) {
    const platform::Input& in = GetWorld().GetInput();
    const int touches = GestureTouchCount();
    if (touches == 2) {
        std::array<glm::vec2, 2> now{in.GetTouch(0).position, in.GetTouch(1).position};
        // The first frame of a pinch only records the fingers; measured against the positions left
        // by an earlier pinch, the offset would make the camera jump.
        if (!dollyActive) {
            lastDollyPositions = now;
            dollyActive = true;
            return;
        }
        // Fingers going from 200 to 240 pixels apart give 40, which at the default dollySpeed of
        // 0.0025 moves the camera 0.1 closer.
        float offset =
            glm::distance(now[0], now[1]) - glm::distance(lastDollyPositions[0], lastDollyPositions[1]);
        lastDollyPositions = now;
        Dolly(offset, dollySpeed);
        return;
    }
    // The wheel stands in for a pinch on a desktop; it leaves the pinch state alone.
    if (in.PinchDelta() != 0.0f) DollyBy(in.PinchDelta(), dollySpeed, lookPoint);
    if (touches == 1) {
        // After a pinch dollyActive stays true until no touch is left, so lifting one of the two
        // fingers does not start an orbit with the other.
        if (!dollyActive) Orbit(lookPoint);
    } else if (touches == 0) {
        dollyActive = false;
    }
}

void PlayerCamera::Orbit(const glm::vec3& lookPoint) {
    if (!joystick) return;
    Transform& t = GetTransform();
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    // Full deflection at the default sensitivity of 100 turns the camera 2 degrees in a frame of
    // 0.02 seconds.
    RotateAround(t, lookPoint, glm::vec3(0, 1, 0), joystick->Horizontal() * dt * rotationSensitivity);
    float a = joystick->Vertical() * dt * rotationSensitivity;
    // The y of the unit forward vector is the sine of the pitch: -0.3 is about 17.5 degrees down,
    // -0.5 is 30. Past either limit only the turn leading further out is dropped, so a camera
    // outside the band can still be dragged back.
    const float tilt = t.Forward().y;
    if (tilt > -0.3f && a < 0.0f) a = 0.0f;
    if (tilt < -0.5f && a > 0.0f) a = 0.0f;
    RotateAround(t, lookPoint, t.Right(), a);
    t.LookAt(lookPoint);
}

// The first press, wherever it lands in the scene, opens a window and returns, so it is not also
// counted as the second. With frames of 0.06 seconds the timer reads 0.06, 0.12 and 0.18, and a
// second press is taken in those three frames; at 0.24 the window closes. Only the second press
// has to hit the rabbit, and hit or miss it closes the window.
void PlayerCamera::DoubleTap() {
    if (!isDoubleTapStart) {
        if (PressedOnScene()) isDoubleTapStart = true;
        return;
    }
    doubleTapTime += static_cast<float>(GetWorld().Time().deltaTime);
    if (doubleTapTime < DoubleTapSeconds) {
        if (!PressedOnScene()) return;
        if (PointerRayHits(rabbitLayer, GetDistanceFromPet(), nullptr)) {
            if (Brain* brain = Brain::Inst()) StartRoutine(brain->NotifyCommand(CommandKey::Touch));
        }
    }
    isDoubleTapStart = false;
    doubleTapTime = 0.0f;
}

void PlayerCamera::Dolly(float offset, float speed) {
    if (offset == 0.0f || !dollyActive) return;
    Body* body = Body::TryInst();
    if (!body) return;
    DollyBy(offset, speed, body->GetCameraLookPosition());
}

void PlayerCamera::DollyBy(float offset, float speed, const glm::vec3& lookPoint) {
    if (offset == 0.0f) return;
    Transform& t = GetTransform();
    const glm::vec3 forward = t.Forward();
    const glm::vec3 candidate = t.Position() + forward * offset * speed;
    const float d = glm::distance(candidate, lookPoint);
    // The near bound clamps, the far one refuses. With bounds 0.8 and 2.0 and a step of 0.25
    // straight along the view, a camera 1.0 away would reach 0.75 and is put at 0.8; one backing
    // off from 1.9 would reach 2.15 and stays at 1.9.
    if (d <= dollyBounds[0]) {
        t.SetPosition(lookPoint - forward * dollyBounds[0]);
    } else if (d < dollyBounds[1]) {
        t.SetPosition(candidate);
    }
}

void PlayerCamera::DollyWithButtons() {
    if (dollyInButtonPushDown || dollyOutButtonPushDown) {
        // Dolly does nothing unless dollyActive is set. When both buttons are held, in wins.
        dollyActive = true;
        Dolly(dollyInButtonPushDown ? 0.5f : -0.5f, 0.2f);
    } else {
        dollyActive = false;
    }
}

glm::vec3 PlayerCamera::GetClosePosition() const {
    Body* body = Body::TryInst();
    if (!body) return GetTransform().Position();
    Size* size = Size::TryInst();
    const float s = size ? size->GetScaleNum() : 1.0f;
    const Transform& pet = body->GetTransform();
    // At scale 0.5 this is 0.33 ahead of the rabbit, 0.09 to its right and 0.28 up, along its own
    // axes, so the point turns with it.
    return pet.Position() + 0.66f * s * pet.Forward() + 0.18f * s * pet.Right() + 0.56f * s * pet.Up();
}

glm::vec3 PlayerCamera::DefaultPlaceFor(float scale, float lookHeight) const {
    glm::vec3 side(homeViewDirection.x, 0.0f, homeViewDirection.z);
    // A view direction that is vertical or zero has no horizontal part to normalize, so the -z
    // side is used.
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : glm::vec3(0.0f, 0.0f, -1.0f);
    const glm::vec3 look = homePosition + glm::vec3(0.0f, lookHeight, 0.0f);
    // A small rabbit is seen from a little farther, so the place is not under the height floor (which would
    // lift the camera and tilt the view down, hiding the sky).
    const float tilt = glm::radians(DefaultTiltDegrees);
    // The second value is the distance at which the place ends up 0.001 above MinHeight. With the
    // home at ground level, scale 0.3 and look height 0.1, it is 0.221 / sin 18 = 0.715 and beats
    // 1.2 x 0.3 = 0.36; at scale 1 and look height 0.5 it is negative and 1.2 is used.
    const float distance =
        std::max(DefaultDistancePerScale * scale, (MinHeight + 0.001f - look.y) / std::sin(tilt));
    return look + side * (distance * std::cos(tilt)) + glm::vec3(0.0f, distance * std::sin(tilt), 0.0f);
}

void PlayerCamera::PlaceCameraPositions() {
    Body* body = Body::TryInst();
    Size* size = Size::TryInst();
    if (!body || !size) return;
    // The look point's height over the feet does not depend on where the rabbit stands or faces.
    const glm::vec3 feet = body->GetTransform().Position();
    const float lookHeight = body->GetCameraLookPosition().y - feet.y;
    const glm::vec3 place = DefaultPlaceFor(size->GetScaleNum(), lookHeight);
    if (defaultCameraPosition) defaultCameraPosition->GetTransform().SetPosition(place);
    // A rabbit that starts away from its home is framed where it stands, from the same side.
    const glm::vec3 offset = place - homePosition;
    // Indexed modulo 3, so a fourth start place would coincide with the first.
    const float turns[] = {0.0f, StartPlaceTurnDegrees, -StartPlaceTurnDegrees};
    for (size_t i = 0; i < randomCameraPositions.size(); ++i) {
        if (!randomCameraPositions[i]) continue;
        const glm::quat turn = glm::angleAxis(glm::radians(turns[i % 3]), glm::vec3(0, 1, 0));
        randomCameraPositions[i]->GetTransform().SetPosition(feet + turn * offset);
    }
}

void PlayerCamera::MoveToDefaultPosition(float speed) {
    PlaceCameraPositions();
    MoveTo(
        defaultCameraPosition ? defaultCameraPosition->GetTransform().Position() : GetTransform().Position(),
        speed);
}

void PlayerCamera::MoveToClosePosition(float speed) {
    // The default framing of 0 also brings the aim back to the look point if a meal's close-up
    // came before.
    MoveTo(GetClosePosition(), speed);
}

void PlayerCamera::MoveToMealPosition(float speed, const glm::vec3& foodPosition) {
    // Kept after the meal as well: GetAimPoint blends toward it every frame, also while a later
    // move takes the aim back.
    foodPosition_ = foodPosition;
    MoveTo(GetClosePosition(), speed, 1.0f);
}

glm::vec3 PlayerCamera::GetAimPoint() const {
    Body* body = Body::TryInst();
    if (!body) return GetTransform().Position() + GetTransform().Forward();
    const glm::vec3 look = body->GetCameraLookPosition();
    // With framing_ at 1, a look point 1.0 high and food at height 0 give an aim 0.35 high;
    // halfway through the blend, at 0.5, it is 0.675. With framing_ at 0 the food has no
    // influence.
    return look + (foodPosition_ - look) * (MealAimShare * framing_);
}

// The aim follows the scripted move's own progress and easing, so position and aim arrive together.
void PlayerCamera::UpdateFraming() {
    // With no move running the blend is complete, so framing_ rests at framingTo_.
    float t = 1.0f;
    if (tween.IsActive() && tween.Duration() > 0.0f) {
        t = platform::Evaluate(platform::DefaultEase,
                               std::clamp(tween.Elapsed() / tween.Duration(), 0.0f, 1.0f));
    }
    framing_ = framingFrom_ + (framingTo_ - framingFrom_) * t;
}

void PlayerCamera::MoveTo(const glm::vec3& target, float duration, float framing) {
    tween.Kill();
    // Starts from the present blend, not from the old move's goal, so a move that interrupts
    // another does not make the aim jump.
    framingFrom_ = framing_;
    framingTo_ = framing;
    if (duration <= 0.0f) {
        // There is no tween to carry the blend or call OnComplete here, so both the framing and
        // the control flag are settled by hand; a killed move would otherwise leave the flag set.
        framing_ = framing;
        // At once, not at this frame's tween step: a caller may read the camera right away.
        cameraIsControlledByOutside = false;
        GetTransform().SetPosition(target);
        return;
    }
    cameraIsControlledByOutside = true;
    tween = platform::DoMove(GetTransform(), target, duration);
    tween.SetTarget(this).OnComplete([this] { cameraIsControlledByOutside = false; });
}

// Looked up on every call; null when the camera object has no sphere collider, and then switching
// it on or off does nothing.
platform::SphereCollider* PlayerCamera::OwnCollider() const {
    return GetObject().GetComponent<platform::SphereCollider>();
}

void PlayerCamera::ActivateCollider() {
    if (platform::SphereCollider* c = OwnCollider()) c->SetEnabled(true);
}

void PlayerCamera::InactivateCollider() {
    if (platform::SphereCollider* c = OwnCollider()) c->SetEnabled(false);
}

void PlayerCamera::ActivateCamera() {
    if (myCamera) myCamera->SetEnabled(true);
}

void PlayerCamera::InactivateCamera() {
    if (myCamera) myCamera->SetEnabled(false);
}

// The point straight below the camera at height 0: (1.2, 0.9, -1) gives (1.2, 0, -1).
glm::vec3 PlayerCamera::GetGroundPosition() const {
    glm::vec3 p = GetTransform().Position();
    return {p.x, 0.0f, p.z};
}

float PlayerCamera::GetDistanceFromPet() const {
    Body* body = Body::TryInst();
    // Without a rabbit the distance is 0, which also gives the rays cast at the rabbit no length.
    return body ? glm::distance(body->GetTransform().Position(), GetTransform().Position()) : 0.0f;
}

}  // namespace quill
