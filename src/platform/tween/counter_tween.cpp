// Counter tweens and number formatting.
#include "platform/tween/counter_tween.h"

#include <cmath>
#include <memory>
#include <optional>

#include "platform/tween/tween_manager.h"

namespace quill::platform {

// Turns integers into text and builds a tween that counts between two of them, passing each new
// number through a formatter to a text setter.
std::string FormatThousands(int64_t value) {
    std::string digits = FormatPlain(value);
    size_t first = digits.front() == '-' ? 1 : 0;
    // Stops before the sign: "-1234" becomes "-1,234", while "-123" stays whole.
    for (size_t i = digits.size(); i > first + 3; i -= 3) digits.insert(i - 3, 1, ',');
    return digits;
}

std::string FormatPlain(int64_t value) {
    return std::to_string(value);
}

Tween DoCounter(TweenManager& tweens, int from, int to, float duration,
                std::function<void(const std::string&)> setText, CounterFormatter format, Object* target) {
    struct State {
        std::function<void(const std::string&)> setText;
        CounterFormatter format;
        std::optional<int> shown;
    };
    auto s =
        std::make_shared<State>(State{std::move(setText), format ? std::move(format) : FormatThousands, {}});
    // Copies of this function share one State through the pointer, so they agree on the number
    // last shown.
    auto apply = [s, from, to](double u) {
        // The difference is taken in double because to - from can overflow an int.
        int value =
            u == 1.0 ? to : static_cast<int>(std::lround(from + (static_cast<double>(to) - from) * u));
        if (s->shown == value) return;
        s->shown = value;
        s->setText(s->format(value));
    };
    return tweens.Custom(duration, nullptr, apply, target);
}

}  // namespace quill::platform
