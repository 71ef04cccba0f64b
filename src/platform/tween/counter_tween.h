// Counter tweens: an integer counted from one value to another and shown as text, with its formatters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/tween/tween.h"

namespace quill::platform {

class Object;
class TweenManager;

// "1,234,567" (and "-1,234").
std::string FormatThousands(int64_t value);
// "1234567".
std::string FormatPlain(int64_t value);

using CounterFormatter = std::function<std::string(int value)>;

// Counts from `from` to `to` (ignoring relative mode) and hands `setText` the formatted value whenever
// the shown number changes, starting with the first step. `target` is usually the text's object.
Tween DoCounter(TweenManager& tweens, int from, int to, float duration,
                std::function<void(const std::string&)> setText, CounterFormatter format = FormatThousands,
                Object* target = nullptr);

}  // namespace quill::platform
