// Input: the global pointer, touches and pinch of this frame, fed by the backend (or a test) in step 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace quill::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // window pixels, top-left origin
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Game code reads this; the backend (or a script, or a test) writes raw events with the Inject* calls
// before or during step 1, and the frame loop calls BeginFrame() after each frame, so "down this frame"
// means "since the previous frame ended".
// The primary pointer is the mouse or the first finger. Positions are window pixels.
class Input {
public:
    // --- read by game code ---
    bool GetMouseButtonDown() const { return pressedThisFrame_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return releasedThisFrame_; }
    glm::vec2 MousePosition() const { return position_; }
    // A mouse (pointer events that no finger made) has been seen: its position means something even
    // while no button is held. Without one, the pointer only moves with touches.
    bool HasMouse() const { return mouseSeen_; }
    glm::vec2 PressPosition() const { return pressPosition_; }

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches_; }

    // Change of the distance between two fingers this frame, in pixels (positive: apart); the mouse
    // wheel and trackpad pinches add to it, so a desktop can zoom without a touch screen.
    float PinchDelta() const { return pinchDelta_; }
    // Text typed this frame (UTF-8), for the focused input field.
    const std::string& TypedText() const { return typed_; }
    int BackspacesThisFrame() const { return backspaces_; }
    bool SubmitThisFrame() const { return submit_; }

    // --- written by the backend, a script or a test ---
    void BeginFrame();
    void InjectPointerDown(glm::vec2 position);
    void InjectPointerMove(glm::vec2 position);
    void InjectPointerUp(glm::vec2 position);
    // Finger events from touch screens; fingers also drive the primary pointer.
    void InjectFingerDown(int fingerId, glm::vec2 position);
    void InjectFingerMove(int fingerId, glm::vec2 position);
    void InjectFingerUp(int fingerId, glm::vec2 position);
    // One wheel notch is worth `WheelPinchPixels` of pinch.
    void InjectWheel(float notches);
    void InjectPinch(float pixels) { pinchDelta_ += pixels; }
    void InjectText(const std::string& utf8) { typed_ += utf8; }
    void InjectBackspace() { ++backspaces_; }
    void InjectSubmit() { submit_ = true; }

    static constexpr float WheelPinchPixels = 40.0f;

private:
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    Touch* FindTouch(int fingerId);
    float FingerSpread() const;

    bool held_ = false;
    bool mouseSeen_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    glm::vec2 position_{0.0f};
    glm::vec2 pressPosition_{0.0f};
    std::vector<Touch> touches_;
    std::vector<int> endedFingers_;
    std::optional<int> primaryFinger_;
    std::optional<float> lastSpread_;
    float pinchDelta_ = 0.0f;
    std::string typed_;
    int backspaces_ = 0;
    bool submit_ = false;
};

}  // namespace quill::platform
