// Component state, routines and destruction requests.
#include "platform/scene/component.h"

#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

#include <atomic>

namespace quill::platform {

namespace {
// Gives each component its id and passes enable changes and destruction requests to the scene
// manager, and routines to the world's scheduler. Both are reached through the owning object.
std::atomic<uint64_t> g_nextComponentId{1};
}

// Relaxed order is enough, as only the uniqueness of the number matters.
Component::Component() : id_(g_nextComponentId.fetch_add(1, std::memory_order_relaxed)) {}

Transform& Component::GetTransform() const {
    return object_->GetTransform();
}
World& Component::GetWorld() const {
    return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the manager is told, so it sees the new value.
    enabled_ = enabled;
    object_->Manager().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    // The null test guards the calls after it, and StartRoutine relies on it before GetWorld
    // dereferences the object.
    return enabled_ && !destroyPending_ && object_ && !object_->IsDestroyed() && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine, StopRequests stopRequests) {
    if (!IsActiveAndEnabled()) {
        log::Error("A routine cannot start on '{}': the component is inactive or destroyed",
                   object_ ? object_->Name() : std::string("?"));
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine), stopRequests);
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAllOwnedBy(this);
}

void Destroy(Object* object) {
    // Null is ignored; otherwise the object is queued, not deleted here.
    if (object) object->Manager().QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (component) component->GetObject().Manager().QueueDestroy(*component);
}

}  // namespace quill::platform
