// Pointer events on colliders: the primary pointer cast through the main camera each frame, and the
// interface of the components that receive the events.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include <glm/vec2.hpp>

namespace quill::platform {

class Object;
class World;

// Implemented by components (alongside Component) that want pointer events on their object's collider,
// 3D or 2D. Only active and enabled components are called. Within one frame: a press first moves the
// pointer to where it went down (exit of the old object, enter of the new), then sends down; then exit and
// enter follow the pointer to where it is now; a release comes last.
class ColliderPointerHandler {
public:
    virtual ~ColliderPointerHandler() = default;

    // The primary pointer was pressed over this object.
    virtual void OnPointerDownOnCollider() {}
    // The pointer came over this object, held or not (swipes across tiles, a tap that lands here). On a
    // touch screen the pointer only moves while a finger is down.
    virtual void OnPointerEnterCollider() {}
    // The pointer that was pressed over this object was released, wherever it is now.
    virtual void OnPointerUpOnCollider() {}
    // The same release, when it happens over this object again (a completed tap).
    virtual void OnPointerUpAsButtonOnCollider() {}
    // The pointer left this object (or it stopped being hit: deactivated, collider disabled).
    virtual void OnPointerExitCollider() {}
};

// Call Update once a frame, in the input step after the input is read. It casts the primary pointer
// through Camera::Main() against the 3D and 2D colliders on the camera's culling layers, up to its far
// clip; the nearest hit is the object under the pointer.
class ColliderPointerSystem {
public:
    // Asked when a press starts: true means the press is over interactable UI. Such a press reaches no
    // collider: the pointer counts as over nothing until it is released. Without one, the UI event
    // system's hit test decides (UiEventSystem::TakesPressAt at the press position).
    void SetBlockedPredicate(std::function<bool()> blocked) { blocked_ = std::move(blocked); }

    void Update(World& world);

    // The object under the pointer and the one the held press started on (null: none), for tests and
    // debugging. Both are forgotten when their object is destroyed.
    Object* Hovered() const { return hovered_.object; }
    Object* Pressed() const { return pressed_.object; }

private:
    // Objects are remembered with their id so a freed object whose address is reused is not mistaken.
    struct Target {
        Object* object = nullptr;
        uint64_t id = 0;
        bool operator==(const Target&) const = default;
    };

    Target UnderPointer(World& world, bool atPressPosition) const;
    void ForgetDead(World& world);
    void MoveOver(const Target& now);

    std::function<bool()> blocked_;
    const World* world_ = nullptr;
    Target hovered_;
    Target pressed_;
    bool blockedPress_ = false;
    glm::vec2 lastHoverAt_{0.0f};  // where the pointer was at the last hover ray
};

}  // namespace quill::platform
