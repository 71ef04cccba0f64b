// Parsing and running automation scripts.
#include "platform/app/script.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <sstream>

namespace quill::platform {
namespace {

std::optional<double> ParseNumber(const std::string& text, bool wholeOnly) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    if (wholeOnly && value != std::floor(value)) return std::nullopt;
    return value;
}

}  // namespace

ScriptParseResult ParseScript(std::string_view text) {
    ScriptParseResult result;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> parts;
        for (std::string w; words >> w;) parts.push_back(w);
        if (parts.empty()) continue;

        auto fail = [&](const std::string& why) {
            result.error = fmt::format("line {}: {}", lineNo, why);
            result.commands.clear();
        };
        const std::string& verb = parts[0];
        if (verb == "quit") {
            if (parts.size() != 1) {
                fail("'quit' takes no argument");
                return result;
            }
            result.commands.push_back({ScriptCommand::Kind::Quit, 0.0, lineNo});
            continue;
        }
        ScriptCommand::Kind kind;
        bool wholeOnly = false;
        if (verb == "frames") {
            kind = ScriptCommand::Kind::Frames;
            wholeOnly = true;
        } else if (verb == "seconds") {
            kind = ScriptCommand::Kind::Seconds;
        } else if (verb == "background") {
            kind = ScriptCommand::Kind::Background;
        } else {
            fail(fmt::format("unknown command '{}'", verb));
            return result;
        }
        if (parts.size() != 2) {
            fail(fmt::format("'{}' takes one number", verb));
            return result;
        }
        auto number = ParseNumber(parts[1], wholeOnly);
        if (!number) {
            fail(fmt::format("'{}' needs a {}non-negative number, not '{}'", verb, wholeOnly ? "whole " : "",
                             parts[1]));
            return result;
        }
        result.commands.push_back({kind, *number, lineNo});
    }
    return result;
}

bool RunScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target) {
    for (const auto& command : commands) {
        if (target.Finished()) return true;
        switch (command.kind) {
            case ScriptCommand::Kind::Frames: target.RunFrames(static_cast<int>(command.value)); break;
            case ScriptCommand::Kind::Seconds:
                target.RunFrames(static_cast<int>(std::llround(command.value * 30.0)));
                break;
            case ScriptCommand::Kind::Background: target.RunBackground(command.value); break;
            case ScriptCommand::Kind::Quit: target.RunQuit(); return true;
        }
    }
    return target.Finished();
}

}  // namespace quill::platform
