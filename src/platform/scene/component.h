// Component: behaviour attached to an object, with the lifecycle hooks the scene calls.
#pragma once

#include <cstdint>

#include "platform/routine/routine.h"

namespace quill::platform {

class Object;
class SceneManager;
class Transform;
class World;

// Hook timing, for every component:
// - OnCreate: once, when the component is first in an active hierarchy: at once when added to an active
//   object, after the whole tree is built for templates and scenes, or when its object is first turned on.
// - OnEnable / OnDisable: whenever it becomes active-and-enabled / stops being so (right after OnCreate
//   the first time). Disabling stops the component's routines.
// - OnFirstRun: once, in step 2 of the first frame in which it is active and enabled.
// - OnFrame: step 3 of every frame while active and enabled, after its first run. Use the frame delta
//   (World::Time().deltaTime) for anything timed. A component that does not override it is called once
//   and then left out of the frame list (so a derived OnFrame must not call Component::OnFrame()).
// - OnDestroy: at the end of the frame in which it (or its object) was destroyed, if OnCreate ran.
//   Its routines are stopped first.
// - OnBackground / OnForeground / OnFocusLost / OnFocusGained / OnQuit / OnLowMemory: application
//   notifications, delivered to active and enabled components in tree order.
class Component {
public:
    Component();
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyPending_; }
    // Unique in the process; what Ref<T> and owner-scoped callbacks hold.
    uint64_t Id() const { return id_; }

    // Runs the routine at once up to its first wait; the routine belongs to this component and stops
    // when the component is disabled or destroyed. Starting on an inactive component logs and does nothing.
    // `stopRequests`: what RoutineHandle::RequestStop() does to it (platform/routine/routine.h).
    RoutineHandle StartRoutine(Routine routine, StopRequests stopRequests = StopRequests::Asked);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstRun() {}
    virtual void OnFrame() { noFrameHook_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnBackground() {}
    virtual void OnForeground() {}
    virtual void OnFocusLost() {}
    virtual void OnFocusGained() {}
    virtual void OnQuit() {}
    virtual void OnLowMemory() {}

private:
    friend class Object;
    friend class SceneManager;

    Object* object_ = nullptr;
    uint64_t id_;
    uint64_t order_ = 0;  // position in tree order, kept by the scene manager
    bool enabled_ = true;
    bool noFrameHook_ = false;  // the base OnFrame ran: nothing to call each frame
    bool awaitingFirstRun_ = false;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyPending_ = false;
};

// Destroys an object (with its subtree) or one component at the end of the frame.
void Destroy(Object* object);
void Destroy(Component* component);

}  // namespace quill::platform
