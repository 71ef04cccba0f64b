// UiEvent: a widget's listener list (onClick, onValueChanged, ...).
#pragma once

#include <functional>

#include "platform/scene/multicast.h"

namespace quill::platform {

// Listeners run in the order they were added, on a snapshot, so a listener may remove itself or others.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id RemoveListener takes. The listener names every component it calls into (`*this`, or
    // `Owners{*this, *other}`), so the connection drops itself once one of them is gone.
    int AddListener(const Owners& owners, Listener listener) {
        return listeners_.Add(owners, std::move(listener));
    }
    // For listeners that capture nothing that can die before the widget (Multicast::AddUnowned).
    int AddUnownedListener(Listener listener) { return listeners_.AddUnowned(std::move(listener)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.RemoveAll(); }
    size_t ListenerCount() const { return listeners_.Count(); }
    void Invoke(Args... args) const { listeners_.Invoke(args...); }

private:
    Multicast<Args...> listeners_;
};

}  // namespace quill::platform
