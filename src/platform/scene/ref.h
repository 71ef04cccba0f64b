// Ref<T>: a reference to an object or component that may be destroyed while it is held (across waits or
// frames): an id looked up in the live world, empty once the target is gone.
#pragma once

#include <cstdint>
#include <type_traits>

namespace quill::platform {

class Component;
class Object;

namespace detail {
// The serial of the live world (0 when none): ids of one world never resolve in another.
uint64_t CurrentWorldSerial();
uint64_t IdOf(const Object& object);
uint64_t IdOf(const Component& component);
// nullptr when the target is freed, belongs to another world, or (unless `includePending`) is queued for
// destruction.
Object* ResolveObject(uint64_t world, uint64_t id, bool includePending);
Component* ResolveComponent(uint64_t world, uint64_t id, bool includePending);
}  // namespace detail

// Holds what a routine or a component keeps between frames instead of a raw pointer. An object queued for
// destruction already counts as gone, as Object::IsDestroyed() says.
// T may be incomplete where the Ref is declared, as with a raw pointer field.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target) { *this = target; }  // NOLINT: a Ref stands where a pointer did
    Ref& operator=(T* target) {
        world_ = target ? detail::CurrentWorldSerial() : 0;
        id_ = target ? detail::IdOf(*target) : 0;
        return *this;
    }

    T* Get() const {
        static_assert(std::is_same_v<T, Object> || std::is_base_of_v<Component, T>,
                      "Ref holds an Object or a Component");
        if (id_ == 0) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return detail::ResolveObject(world_, id_, false);
        } else {
            return static_cast<T*>(detail::ResolveComponent(world_, id_, false));
        }
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { world_ = id_ = 0; }
    // Whether it was ever set (the target may be gone since).
    bool WasSet() const { return id_ != 0; }
    // The target's id as set (0 when never set), whether or not it is still alive.
    uint64_t TargetId() const { return id_; }

private:
    uint64_t world_ = 0;
    uint64_t id_ = 0;
};

}  // namespace quill::platform
