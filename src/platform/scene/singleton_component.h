// SingletonComponent<T>: base of components that stand alone in their scene, reached through Inst().
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {

// "quill::Stomach" -> "Stomach".
std::string ReadableTypeName(const std::type_info& type);

// T is the derived class itself. Inst() returns the recorded instance, or searches the loaded scenes
// (and the surviving objects) for the first active T, records and returns it. A second instance removes
// itself (the component only) in its creation step, before it ever runs. Derived classes put their own
// creation step in OnSingletonCreate(), which runs only for the instance that stays.
template <typename T>
class SingletonComponent : public Component {
public:
    static T* Inst() {
        World* world = World::Current();
        if (!world) return nullptr;
        Component*& slot = world->SingletonSlot(typeid(T));
        if (slot && !slot->IsDestroyed()) return static_cast<T*>(slot);
        slot = world->Scenes().template FindComponent<T>(false);
        if (!slot) {
            log::Error("{} is needed, but no scene object carries that component",
                       ReadableTypeName(typeid(T)));
            return nullptr;
        }
        return static_cast<T*>(slot);
    }

    // The instance if one is recorded or can be found, without logging when none exists.
    static T* TryInst() {
        World* world = World::Current();
        if (!world) return nullptr;
        Component*& slot = world->SingletonSlot(typeid(T));
        if (slot && !slot->IsDestroyed()) return static_cast<T*>(slot);
        slot = world->Scenes().template FindComponent<T>(false);
        return static_cast<T*>(slot);
    }

protected:
    // `checkDuplicates` false keeps every instance (a class that is found through Inst() but may exist
    // more than once).
    explicit SingletonComponent(bool checkDuplicates = true) : checkDuplicates_(checkDuplicates) {}

    void OnCreate() final {
        if (checkDuplicates_ && Inst() != static_cast<T*>(this)) {
            Destroy(this);
            return;
        }
        kept_ = true;
        OnSingletonCreate();
    }
    virtual void OnSingletonCreate() {}

    void OnDestroy() final {
        if (kept_) OnSingletonDestroy();
        World* world = World::Current();
        if (!world) return;
        Component*& slot = world->SingletonSlot(typeid(T));
        if (slot == this) slot = nullptr;
    }
    virtual void OnSingletonDestroy() {}

private:
    bool checkDuplicates_;
    bool kept_ = false;
};

}  // namespace quill::platform
