// The "name=value,name=value" settings the desktop stand-ins of the phone services take from the command
// line (--ads, --review).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quill::platform {

// Calls `apply` with each name and value of `text` in order (empty items are skipped). `apply` returns an
// error text for a name or value it does not take. False with `error` set at the first error.
bool ForEachStandInSetting(
    const std::string& text,
    const std::function<std::optional<std::string>(const std::string& name, const std::string& value)>& apply,
    std::string* error);

// A whole decimal number (no sign, space or trailing text but what from_chars reads); nullopt otherwise.
std::optional<double> ParseStandInNumber(const std::string& text);

}  // namespace quill::platform
