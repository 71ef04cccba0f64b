// Reading the stand-ins' setting lists.
#include "platform/sdk/stand_in_settings.h"

#include <charconv>
#include <sstream>

namespace quill::platform {

// Splits a settings text at its commas and hands each name and value to the caller's `apply`,
// stopping at the first error text. The parsers below turn a value into a number and report
// failure in the form `apply` returns.
bool ForEachStandInSetting(
    const std::string& text,
    const std::function<std::optional<std::string>(const std::string& name, const std::string& value)>& apply,
    std::string* error) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (item.empty()) continue;
        const size_t eq = item.find('=');
        std::optional<std::string> why;
        if (eq == std::string::npos) {
            why = "expected name=value in \"" + item + "\"";
        } else {
            // Only the first '=' splits, so "a=b=c" gives name "a" and value "b=c".
            why = apply(item.substr(0, eq), item.substr(eq + 1));
        }
        // Items before the bad one have already been applied and stay so.
        if (why) {
            if (error) *error = *why;
            return false;
        }
    }
    return true;
}

std::optional<double> ParseStandInNumber(const std::string& text) {
    double out = 0.0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // Text left over is a failure too: "5s" parses 5 but stops at the "s".
    if (ec != std::errc() || p != end) return std::nullopt;
    return out;
}

std::optional<std::string> ParseStandInSeconds(const std::string& name, const std::string& text,
                                               double& out) {
    const auto seconds = ParseStandInNumber(text);
    // `out` keeps its earlier value on failure.
    if (!seconds || *seconds < 0.0) return name + " must be a number of seconds";
    out = *seconds;
    return std::nullopt;
}

}  // namespace quill::platform
