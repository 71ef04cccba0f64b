// PlayerCamera and CameraMode: the garden camera that follows the rabbit, orbits and dollies under the
// player's fingers, takes taps on field items and double taps on the rabbit, and runs scripted moves.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/layer_mask.h"
#include "platform/scene/singleton_component.h"
#include "platform/tween/tween.h"

namespace quill::platform {
class Camera;
class Joystick;
class Object;
class SphereCollider;
}  // namespace quill::platform

namespace quill {

enum class CameraMode : int32_t {
    normal = 0,           // player control
    touch = 1,            // stroking: a finger on the rabbit is detected
    disableControll = 2,  // no player control
};

// Each frame, in order: follow the rabbit (never farther than the far dolly bound from its position), keep
// above the height floor, look at the rabbit's look point (or, around a meal's close-up, at the aim between
// it and the food); then, by mode, detect a finger on the rabbit (touch) or read the player's taps and
// gestures (normal, when no scripted move runs).
//
// Gestures count touches; with no touch screen the held mouse button counts as one touch, so a desktop
// orbits with the mouse, and the mouse wheel (Input::PinchDelta outside a two-finger pinch) dollies.
// The orbit reads `joystick`, which the scene lays over the whole garden behind the buttons.
class PlayerCamera : public platform::SingletonComponent<PlayerCamera> {
public:
    // Object layers the camera's rays look for: the rabbit's touch collider, the field items' colliders.
    static constexpr int RabbitLayerIndex = 8;
    static constexpr int MashroomLayerIndex = 9;
    static constexpr const char* ItemMashroomTag = "ItemMashroom";
    static constexpr float MinHeight = 0.32f;
    static constexpr float DoubleTapSeconds = 0.2f;
    static constexpr float MealAimShare = 0.65f;
    // The default place stands this many times the rabbit's scale from its look point (a newborn a little
    // farther, to stay above the height floor), looking down this many degrees: the rabbit keeps its share
    // of the screen as it grows, and the place stays inside the near and far dolly bounds of every size and
    // the band the drag keeps the tilt in (17.5 to 30).
    static constexpr float DefaultDistancePerScale = 1.2f;
    static constexpr float DefaultTiltDegrees = 18.0f;
    // The start places are the default place turned this far either way around the rabbit's home.
    static constexpr float StartPlaceTurnDegrees = 30.0f;

    CameraMode cameraMode = CameraMode::normal;
    float dollySpeed = 0.0025f;                    // metres per pixel of pinch change
    std::array<float, 2> dollyBounds{1.0f, 2.0f};  // near, far; chosen by the rabbit's size at first run
    bool cameraIsControlledByOutside = false;
    platform::Camera* myCamera = nullptr;
    bool IsTouching = false;
    platform::Joystick* joystick = nullptr;
    uint32_t rabbitLayer = platform::LayerMask::Bit(RabbitLayerIndex);
    uint32_t mashroomLayer = platform::LayerMask::Bit(MashroomLayerIndex);
    bool dollyActive = false;
    platform::Tween tween;
    std::array<glm::vec2, 2> lastDollyPositions{};
    float rotationSensitivity = 100.0f;  // degrees per second at full deflection
    bool dollyInButtonPushDown = false;
    bool dollyOutButtonPushDown = false;
    bool isDoubleTapStart = false;
    float doubleTapTime = 0.0f;
    platform::Object* defaultCameraPosition = nullptr;
    platform::Object* touchCameraPosition = nullptr;  // kept for the scene; nothing moves there
    std::vector<platform::Object*> randomCameraPositions;
    // The rabbit's home on the ground and the side of it the default place looks from (horizontal; the
    // scene's setting). The places above are laid out from these and the rabbit's size.
    glm::vec3 homePosition{0.0f};
    glm::vec3 homeViewDirection{0.0f, 0.0f, -1.0f};

    // Receives a tapped field item (tag "ItemMashroom"); the field items' controller sets it.
    std::function<void(platform::Object&)> touchedItemHook;

    void SwitchCameraMode(CameraMode mode) { cameraMode = mode; }
    // Near and far bounds by the rabbit's size now: a small one (below 20) is approached closer.
    void ChooseDollyBounds();
    // Scripted moves: `speed` is the duration in seconds (0 or less: at once). Each kills the running move
    // without completing it; cameraIsControlledByOutside holds until the new move completes.
    // The default place is laid out again for the rabbit's size first: it may have grown since.
    void MoveToDefaultPosition(float speed);
    void MoveToClosePosition(float speed);
    // A meal's close-up: the close position, aimed not at the rabbit's look point (above its head) but
    // MealAimShare of the way from there down to the food on the ground, so the face and the carrot are seen
    // together, clear of the buttons at the bottom. The aim turns over with the move, and back with the next
    // one.
    void MoveToMealPosition(float speed, const glm::vec3& foodPosition);
    // Puts defaultCameraPosition and randomCameraPositions where they frame a rabbit of the current size
    // standing at its home (the first start place is the default place, the others are it turned
    // StartPlaceTurnDegrees either way).
    void PlaceCameraPositions();
    // The default place for a rabbit of model scale `scale` whose look point is `lookHeight` above its feet.
    glm::vec3 DefaultPlaceFor(float scale, float lookHeight) const;
    // The close-up point in front of the rabbit, scaled by its size.
    glm::vec3 GetClosePosition() const;
    // Where the camera looks now: the rabbit's look point, or on the way to a meal's aim.
    glm::vec3 GetAimPoint() const;

    void ActivateCollider();
    void InactivateCollider();
    void ActivateCamera();
    void InactivateCamera();
    void Activate() { ActivateCamera(); }
    void Inactivate() { InactivateCamera(); }

    glm::vec3 GetGroundPosition() const;
    float GetDistanceFromPet() const;

    // Dollies toward (positive offset) or away from the look point by offset x speed metres, while a pinch
    // is active, within dollyBounds.
    void Dolly(float offset, float speed);
    // For scene dolly buttons (desktop testing): held in / out dollies by 0.5 x 0.2 m a frame; neither
    // held ends the pinch. Not called by the camera itself.
    void DollyWithButtons();

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
    void OnFrame() override;

private:
    platform::SphereCollider* OwnCollider() const;
    // `framing` is how far the aim goes from the look point toward the meal's aim at the end of the move.
    void MoveTo(const glm::vec3& target, float duration, float framing = 0.0f);
    void UpdateFraming();
    // The camera along its forward line, kept within dollyBounds of the look point.
    void DollyBy(float offset, float speed, const glm::vec3& lookPoint);
    void KeepAboveFloor();
    int GestureTouchCount() const;
    bool PressedOnScene() const;
    bool PointerRayHits(uint32_t layerMask, float maxDistance, platform::Object** hitObject) const;
    void DetectFingerOnRabbit();
    void TapFieldItem();
    void Gesture(const glm::vec3& lookPoint);
    void Orbit(const glm::vec3& lookPoint);
    void DoubleTap();

    glm::vec3 foodPosition_{0.0f};
    float framing_ = 0.0f, framingFrom_ = 0.0f, framingTo_ = 0.0f;
};

}  // namespace quill
