// Per-frame pointer, touch and pinch state.
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace quill::platform {

// Turns pointer, finger and wheel events into state read once per frame. Inject calls update it as
// events arrive, and one primary finger also drives the pointer through the same PointerDown,
// PointerMove and PointerUp as the mouse. Finger spread and the wheel both add to pinchDelta_,
// which is cleared here with the other per-frame values.
void Input::BeginFrame() {
    // Called after each frame: what happened "this frame" is over, fingers that ended are gone.
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    pinchDelta_ = 0.0f;
    typed_.clear();
    backspaces_ = 0;
    submit_ = false;
    // Lifted fingers stay listed until this point so that a frame can see their final phase.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    if (touches_.size() < 2) lastSpread_.reset();
}

void Input::InjectPointerDown(glm::vec2 position) {
    // Only the InjectPointer calls set this; fingers call PointerDown directly, so touch does not
    // count as a mouse.
    mouseSeen_ = true;
    PointerDown(position);
}

void Input::InjectPointerMove(glm::vec2 position) {
    mouseSeen_ = true;
    PointerMove(position);
}

void Input::InjectPointerUp(glm::vec2 position) {
    mouseSeen_ = true;
    PointerUp(position);
}

void Input::PointerDown(glm::vec2 position) {
    held_ = true;
    pressedThisFrame_ = true;
    position_ = position;
    pressPosition_ = position;
}

void Input::PointerMove(glm::vec2 position) {
    position_ = position;
}

void Input::PointerUp(glm::vec2 position) {
    held_ = false;
    // A press and release within one frame leaves both flags set with held_ false, so a quick tap
    // is still seen.
    releasedThisFrame_ = true;
    position_ = position;
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_) {
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    }
    return nullptr;
}

float Input::FingerSpread() const {
    std::vector<const Touch*> live;
    for (const Touch& t : touches_) {
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) live.push_back(&t);
    }
    // Zero is a valid spread, so -1 marks fewer than two live fingers. A third finger has no
    // effect on the result.
    if (live.size() < 2) return -1.0f;
    glm::vec2 d = live[0]->position - live[1]->position;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

void Input::InjectFingerDown(int fingerId, glm::vec2 position) {
    touches_.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
    if (!primaryFinger_) {
        primaryFinger_ = fingerId;
        PointerDown(position);
    }
    float spread = FingerSpread();
    // Taking a new baseline here keeps the landing of a finger from counting as a pinch.
    lastSpread_ = spread >= 0 ? std::optional<float>(spread) : std::nullopt;
}

void Input::InjectFingerMove(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    // Began outlasts moves in the same frame, so the start of a touch is not hidden.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (primaryFinger_ == fingerId) PointerMove(position);
    float spread = FingerSpread();
    if (spread >= 0) {
        // Changes add up within a frame: spreads of 100, 120 and 110 give 20 - 10 = 10.
        if (lastSpread_) pinchDelta_ += spread - *lastSpread_;
        lastSpread_ = spread;
    }
}

void Input::InjectFingerUp(int fingerId, glm::vec2 position) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
    if (primaryFinger_ == fingerId) {
        // A finger still down does not take over the pointer; the next one to land does.
        primaryFinger_.reset();
        PointerUp(position);
    }
    lastSpread_.reset();
}

void Input::InjectWheel(float notches) {
    pinchDelta_ += notches * WheelPinchPixels;
}

}  // namespace quill::platform
