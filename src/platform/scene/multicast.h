// A multicast callback list: handlers added and removed by id, invoked on a snapshot so a handler may
// remove itself (or add others) while it runs. A handler added with an owner is dropped once the owner
// component is freed, so a list that outlives a scene never calls into it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/scene/ref.h"

namespace quill::platform {

template <typename... Args>
class Multicast {
public:
    using Handler = std::function<void(Args...)>;

    // For handlers that capture nothing that can die before the list (the list's own owner, or no
    // object at all). Anything else passes its owner.
    int Add(Handler handler) { return Insert(std::move(handler), 0, 0); }
    // The connection lives as long as `owner`: removed by id, or by itself once the owner is freed.
    int Add(const Component& owner, Handler handler) {
        return Insert(std::move(handler), detail::CurrentWorldSerial(), detail::IdOf(owner));
    }
    void Remove(int id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAll() { entries_.clear(); }
    bool Empty() const { return Count() == 0; }
    // Live connections (those whose owner is gone no longer count).
    size_t Count() const {
        Prune();
        return entries_.size();
    }

    void Invoke(Args... args) const {
        Prune();
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            // An owner freed by an earlier handler of this same call is not called either.
            if (e.ownerId != 0 && !detail::ResolveComponent(e.ownerWorld, e.ownerId, true)) continue;
            e.handler(args...);
        }
    }

private:
    struct Entry {
        int id;
        Handler handler;
        uint64_t ownerWorld;
        uint64_t ownerId;  // 0: not owner-scoped
    };

    int Insert(Handler handler, uint64_t world, uint64_t owner) {
        Prune();
        int id = nextId_++;
        entries_.push_back(Entry{id, std::move(handler), world, owner});
        return id;
    }
    void Prune() const {
        std::erase_if(entries_, [](const Entry& e) {
            return e.ownerId != 0 && !detail::ResolveComponent(e.ownerWorld, e.ownerId, true);
        });
    }

    mutable std::vector<Entry> entries_;
    int nextId_ = 1;
};

}  // namespace quill::platform
