// A multicast callback list: handlers added and removed by id, each tied to the components it touches (its
// owners) and dropped once any of them is gone, so a list that outlives a scene never calls into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "platform/scene/owners.h"

namespace quill::platform {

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
    int AddUnowned(Handler handler) { return Insert(std::move(handler), Owners::None()); }

    void Remove(int id) {
        for (Entry& e : entries_) {
            if (e.id == id) MarkRemoved(e);
        }
        Compact();
    }
    void RemoveAll() {
        for (Entry& e : entries_) MarkRemoved(e);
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
                MarkRemoved(e);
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
        for (Entry& e : entries_) {
            if (!Live(e)) MarkRemoved(e);
        }
        Compact();
        int id = nextId_++;
        entries_.push_back(Entry{id, std::move(handler), owners});
        return id;
    }
    // Frees removed entries (orphans are marked so when they are met), never during a dispatch: the running
    // handler may be one of them.
    void Compact() const {
        if (dispatchDepth_ > 0 || !anyRemoved_) return;
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
        anyRemoved_ = false;
    }
    void MarkRemoved(Entry& e) const {
        e.removed = true;
        anyRemoved_ = true;
    }

    mutable std::deque<Entry> entries_;
    mutable int dispatchDepth_ = 0;
    mutable bool anyRemoved_ = false;
    int nextId_ = 1;
};

}  // namespace quill::platform
