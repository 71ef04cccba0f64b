// Id lookups behind Ref<T> and owner-scoped callback lists.
#include "platform/scene/ref.h"

#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform::detail {

// Turns a stored pair of world serial and id back into a pointer through the current world's id
// maps. The serial is compared before the lookup, so an id kept from an earlier world gives
// nullptr.
uint64_t CurrentWorldSerial() {
    World* world = World::Current();
    return world ? world->Serial() : 0;
}

uint64_t IdOf(const Object& object) {
    return object.Id();
}
uint64_t IdOf(const Component& component) {
    return component.Id();
}

Object* ResolveObject(uint64_t world, uint64_t id, bool includePending) {
    World* live = World::Current();
    if (!live || live->Serial() != world) return nullptr;
    Object* o = live->Scenes().FindObjectById(id);
    if (!o || (!includePending && o->IsDestroyed())) return nullptr;
    return o;
}

Component* ResolveComponent(uint64_t world, uint64_t id, bool includePending) {
    World* live = World::Current();
    if (!live || live->Serial() != world) return nullptr;
    Component* c = live->Scenes().FindComponentById(id);
    // Queueing an object marks the objects of its subtree but not their components, so the owner's
    // flag is tested as well.
    if (!c || (!includePending && (c->IsDestroyed() || c->GetObject().IsDestroyed()))) return nullptr;
    return c;
}

}  // namespace quill::platform::detail
