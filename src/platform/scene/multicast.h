// A multicast callback list: handlers added and removed by id, each tied to the components it touches (its
// owners) and dropped once any of them is gone, so a list that outlives a scene never calls into it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/scene/ref.h"

namespace quill::platform {

// The components a handler touches: the one that subscribes and any other it calls into, as components,
// pointers or Refs: `list.Add(Owners{*this, *canvas}, [this, canvas] { ... })`. A null pointer or an empty
// Ref names something already gone: that handler is never called.
class Owners {
public:
    static constexpr size_t Max = 4;

    template <typename... Os>
    requires(sizeof...(Os) >= 1 && sizeof...(Os) <= Max &&
             (!std::is_same_v<std::remove_cvref_t<Os>, Owners> && ...)) Owners(const Os&... owners)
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

private:
    template <typename... Args>
    friend class Multicast;
    Owners() = default;  // no owner: only AddUnowned makes one
    static constexpr uint64_t GoneId = ~uint64_t{0};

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

// Dispatch rules: handlers run in the order they were added; one added during a dispatch is first called by
// the next one; one removed (or whose owner went, or was queued for destruction) before its turn is not
// called. No allocation per dispatch.
template <typename... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    Multicast() = default;
    Multicast(const Multicast&) = delete;
    Multicast& operator=(const Multicast&) = delete;
    // Moved only outside its own dispatch (a value replaced when it is loaded).
    Multicast(Multicast&&) = default;
    Multicast& operator=(Multicast&&) = default;

    // The connection lives as long as every owner: removed by id, or by itself once one of them is gone.
    int Add(const Owners& owners, Handler handler) { return Insert(std::move(handler), owners); }
    // A decision, not a default: for handlers that capture nothing that can die before the list (the list's
    // own holder, a system that removes its handler in its destructor, plain values).
    int AddUnowned(Handler handler) { return Insert(std::move(handler), Owners{}); }

    void Remove(int id) {
        for (Entry& e : entries_) {
            if (e.id == id) e.removed = true;
        }
        Compact();
    }
    void RemoveAll() {
        for (Entry& e : entries_) e.removed = true;
        Compact();
    }
    bool Empty() const { return Count() == 0; }
    // Live connections (those whose owner is gone no longer count).
    size_t Count() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += Live(e);
        return n;
    }

    void Invoke(Args... args) const {
        ++dispatchDepth_;
        // Entries added during the dispatch are appended (a deque keeps the running one in place) and wait
        // for the next dispatch.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            Entry& e = entries_[i];
            if (!Live(e)) {
                e.removed = true;
                continue;
            }
            e.handler(args...);
        }
        --dispatchDepth_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Handler handler;
        Owners owners;
        bool removed = false;
    };

    static bool Live(const Entry& e) { return !e.removed && (e.owners.Empty() || e.owners.Alive()); }

    int Insert(Handler handler, const Owners& owners) {
        for (Entry& e : entries_) e.removed = e.removed || !Live(e);
        Compact();
        int id = nextId_++;
        entries_.push_back(Entry{id, std::move(handler), owners});
        return id;
    }
    // Frees removed entries (orphans are marked so when they are met), never during a dispatch: the running
    // handler may be one of them.
    void Compact() const {
        if (dispatchDepth_ > 0) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

    mutable std::deque<Entry> entries_;
    mutable int dispatchDepth_ = 0;
    int nextId_ = 1;
};

}  // namespace quill::platform
