// SingletonComponent<T>: base of components that stand alone in their scene, reached through Inst().
#pragma once

#include <typeinfo>

#include "platform/scene/component.h"

namespace quill::platform {

// The look-up behind Inst() and TryInst(), kept out of this widely included header.
namespace singleton {
using Matches = bool (*)(Component* component);
// The instance recorded for `type` in the current world, or else the first live component of the loaded
// scenes (then the surviving objects) for which `matches` holds, recorded for next time. Without a world,
// or when none is found, nullptr; `logMissing` logs that case.
Component* Find(const std::type_info& type, Matches matches, bool logMissing);
// Forgets `instance` if it is the one recorded for `type`.
void Release(const std::type_info& type, const Component& instance);
}  // namespace singleton

// T is the derived class itself. Inst() returns the recorded instance, or searches the loaded scenes
// (and the surviving objects) for the first active T, records and returns it. A second instance removes
// itself (the component only) in its creation step, before it ever runs. Derived classes put their own
// creation step in OnSingletonCreate(), which runs only for the instance that stays.
template <typename T>
class SingletonComponent : public Component {
public:
    static T* Inst() { return static_cast<T*>(singleton::Find(typeid(T), &IsT, true)); }

    // The instance if one is recorded or can be found, without logging when none exists.
    static T* TryInst() { return static_cast<T*>(singleton::Find(typeid(T), &IsT, false)); }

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
        singleton::Release(typeid(T), *this);
    }
    virtual void OnSingletonDestroy() {}

private:
    static bool IsT(Component* component) { return dynamic_cast<T*>(component) != nullptr; }

    bool checkDuplicates_;
    bool kept_ = false;
};

}  // namespace quill::platform
