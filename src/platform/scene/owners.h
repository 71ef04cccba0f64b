// Owners: the components a callback or a wait touches, kept as ids (like Ref<T>), so a list or a wait can
// tell that one of them is gone before it calls into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/scene/ref.h"

namespace quill::platform {

// The components a handler touches: the one that subscribes and any other it calls into, as components,
// pointers or Refs: `list.Add(Owners{*this, *canvas}, [this, canvas] { ... })`. A null pointer or an empty
// Ref names something already gone: that handler is never called.
namespace detail {
template <typename T>
struct IsComponentRef : std::false_type {};
template <typename T>
struct IsComponentRef<Ref<T>> : std::true_type {};
// A component, a pointer to one, or a Ref to one.
template <typename T, typename D = std::remove_cvref_t<T>>
concept OwnerLike = std::is_base_of_v<Component, D> || IsComponentRef<D>::value ||
    (std::is_pointer_v<D>&& std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<D>>>);
}  // namespace detail

class Owners {
public:
    static constexpr size_t Max = 4;

    template <typename... Os>
    requires(sizeof...(Os) >= 1 && sizeof...(Os) <= Max && (detail::OwnerLike<Os> && ...))
        Owners(const Os&... owners)
        : world_(detail::CurrentWorldSerial()) {  // NOLINT: one owner reads as itself
        ((ids_[count_++] = IdOfOwner(owners)), ...);
    }

    // Every owner is alive and not queued for destruction.
    bool Alive() const {
        for (size_t i = 0; i < count_; ++i) {
            if (ids_[i] == GoneId || !detail::ResolveComponent(world_, ids_[i], false)) return false;
        }
        return true;
    }
    bool Empty() const { return count_ == 0; }

    size_t Count() const { return count_; }
    // The id of owner `i` (GoneId for one that was already gone), in the world of World().
    uint64_t IdAt(size_t i) const { return ids_[i]; }
    uint64_t World() const { return world_; }
    static constexpr uint64_t GoneId = ~uint64_t{0};

    // No owner: only the explicit owner-less forms make one (Multicast::AddUnowned, Wait::UntilLocal).
    static Owners None() { return Owners(); }

private:
    Owners() = default;

    static uint64_t IdOfOwner(const Component& c) { return detail::IdOf(c); }
    static uint64_t IdOfOwner(const Component* c) { return c ? detail::IdOf(*c) : GoneId; }
    template <typename T>
    static uint64_t IdOfOwner(const Ref<T>& ref) {
        static_assert(std::is_base_of_v<Component, T>, "an owner is a component");
        return ref.TargetId() != 0 ? ref.TargetId() : GoneId;
    }

    uint64_t world_ = 0;
    std::array<uint64_t, Max> ids_{};
    size_t count_ = 0;
};

}  // namespace quill::platform
