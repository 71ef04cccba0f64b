// SubscribeValue<T>: an observable value; every write notifies every subscriber, in order.
#pragma once

#include <functional>
#include <vector>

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
        auto snapshot = Subscribe;
        for (auto& subscriber : snapshot) subscriber(value);
    }
    void AddSubscriber(Subscriber subscriber) { Subscribe.push_back(std::move(subscriber)); }

    std::vector<Subscriber> Subscribe;

private:
    T _value;
};

}  // namespace quill
