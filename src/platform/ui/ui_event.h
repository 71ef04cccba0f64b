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

    // Returns the id RemoveListener takes. A listener that calls into a component passes it as `owner`,
    // so the connection drops itself once that component is freed.
    int AddListener(const Component& owner, Listener listener) {
        return listeners_.Add(owner, std::move(listener));
    }
    // For listeners that capture nothing that can die before the widget.
    int AddListener(Listener listener) { return listeners_.Add(std::move(listener)); }
    void RemoveListener(int id) { listeners_.Remove(id); }
    void RemoveAllListeners() { listeners_.RemoveAll(); }
    size_t ListenerCount() const { return listeners_.Count(); }
    void Invoke(Args... args) const { listeners_.Invoke(args...); }

private:
    Multicast<Args...> listeners_;
};

}  // namespace quill::platform
