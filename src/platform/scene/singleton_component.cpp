// Finding and recording singleton instances, and readable type names for their errors.
#include "platform/scene/singleton_component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

// "quill::Stomach" -> "Stomach".
std::string ReadableTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the pointer releases it with std::free rather
    // than delete. On failure the raw mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace

namespace singleton {

Component* Find(const std::type_info& type, Matches matches, bool logMissing) {
    World* world = World::Current();
    if (!world) return nullptr;
    // A reference into the world's storage, so assigning to it below is what records the instance
    // for later calls.
    Component*& slot = world->SingletonSlot(type);
    if (slot && !slot->IsDestroyed()) return slot;
    // Reached when nothing is recorded or the recorded instance is destroyed. Components on
    // inactive objects are not found, and a miss stores nullptr, so the next call searches again.
    slot = world->Scenes().FindComponentOfType(type, matches);
    if (!slot && logMissing)
        log::Error("{} is needed, but no scene object carries that component", ReadableTypeName(type));
    return slot;
}

void Release(const std::type_info& type, const Component& instance) {
    World* world = World::Current();
    if (!world) return;
    Component*& slot = world->SingletonSlot(type);
    // A duplicate that removed itself also gets here through OnDestroy, and must not erase the
    // record of the instance that stays.
    if (slot == &instance) slot = nullptr;
}

}  // namespace singleton
}  // namespace quill::platform
