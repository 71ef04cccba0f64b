// The "name=value,name=value" settings the desktop stand-ins of the phone services take from the command
// line (--ads, --review).
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

namespace quill::platform {

// Calls `apply` with each name and value of `text` in order (empty items are skipped). `apply` returns an
// error text for a name or value it does not take. False with `error` set at the first error.
bool ForEachStandInSetting(
    const std::string& text,
    const std::function<std::optional<std::string>(const std::string& name, const std::string& value)>& apply,
    std::string* error);

// A whole decimal number (no sign, space or trailing text but what from_chars reads); nullopt otherwise.
std::optional<double> ParseStandInNumber(const std::string& text);

// A number of seconds, 0 or more, into `out`; the error text otherwise.
std::optional<std::string> ParseStandInSeconds(const std::string& name, const std::string& text, double& out);

// The value of `choices` named `text` into `out`; otherwise the error text naming every choice.
template <typename E>
std::optional<std::string> ParseStandInChoice(const std::string& name, const std::string& text,
                                              std::initializer_list<std::pair<const char*, E>> choices,
                                              E& out) {
    std::string names;
    for (const auto& [choiceName, value] : choices) {
        if (text == choiceName) {
            out = value;
            return std::nullopt;
        }
        names += names.empty() ? choiceName : std::string(", ") + choiceName;
    }
    return name + " must be one of " + names;
}

}  // namespace quill::platform
