// SubscribeValue<T>: an observable value; every write notifies every subscriber, in order.
#pragma once

#include <functional>
#include <utility>

#include "platform/scene/multicast.h"

namespace quill {

template <typename T>
class SubscribeValue {
public:
    using Subscriber = std::function<void(T)>;

    SubscribeValue() : _value() {}
    explicit SubscribeValue(T initial) : _value(initial) {}

    T Value() const { return _value; }
    // No equality test: writing the value it already holds notifies again. Subscribers added or
    // removed during the notification take effect from the next write.
    void SetValue(T value) {
        _value = value;
        Subscribe.Invoke(value);
    }
    // A subscriber that lives as long as the value itself (the value's own component, or no object).
    int AddUnownedSubscriber(Subscriber subscriber) { return Subscribe.AddUnowned(std::move(subscriber)); }
    // A subscriber that calls into components: dropped once one of `owners` is gone.
    int AddSubscriber(const platform::Owners& owners, Subscriber subscriber) {
        return Subscribe.Add(owners, std::move(subscriber));
    }
    void RemoveSubscriber(int id) { Subscribe.Remove(id); }

    platform::Multicast<T> Subscribe;

private:
    T _value;
};

}  // namespace quill
