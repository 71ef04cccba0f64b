// Parsing and running automation scripts.
#include "platform/app/script.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace quill::platform {
namespace {

// Turns script text into a list of checked commands and plays them one after another on a
// ScriptTarget. One table describes every verb, and the parser checks each line against it, so the
// runner can index a command's numbers without checking them again. Both halves stop at the first
// problem and report the script's line number. A script read from a file passes checks on its type
// and size before it is parsed.
std::optional<double> ParseNumber(const std::string& text, bool wholeOnly, bool allowNegative) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which would slip through the later range checks or
    // break the casts to int, so only finite numbers pass.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    if (!allowNegative && value < 0) return std::nullopt;
    if (wholeOnly && value != std::floor(value)) return std::nullopt;
    return value;
}

// Frames are counted in an int; seconds become frames at 30 a second.
constexpr double MaxFrames = 2147483647.0;
// About 71582788 seconds. RunScript multiplies by 30 and casts to int, and this limit keeps the
// product within range.
constexpr double MaxSeconds = MaxFrames / 30.0;
constexpr double MaxBackgroundSeconds = 100.0 * 365.25 * 86400.0;  // a hundred years
// Far off any screen, and still exact in a float.
constexpr double MaxCoordinate = 1e6;
constexpr double MaxChannel = 255.0;
constexpr double MaxPercent = 100.0;
// Longer than any cover or fade of the game waits.
constexpr double MaxWaitGoneSeconds = 60.0;

// One row for each verb: how many numbers follow it and what they may be. `whole` and `negative`
// hold for all numbers of the verb; only `max` is set one by one.
struct Spec {
    const char* verb;
    ScriptCommand::Kind kind;
    int numbers;  // -1: takes a text instead
    bool whole;
    bool negative;
    // Ten is the longest list, that of expect-color-share. Entries past `numbers` are zero and are
    // not read. A number inside the list without a limit would accept nothing but 0.
    std::array<double, 10> max;  // the largest magnitude of each number
};

// A new verb needs a row here and a case in RunScript that reads its numbers in the same order.
constexpr Spec kSpecs[] = {
    {"frames", ScriptCommand::Kind::Frames, 1, true, false, {MaxFrames}},
    {"seconds", ScriptCommand::Kind::Seconds, 1, false, false, {MaxSeconds}},
    {"background", ScriptCommand::Kind::Background, 1, false, false, {MaxBackgroundSeconds}},
    {"quit", ScriptCommand::Kind::Quit, 0, false, false, {}},
    {"tap", ScriptCommand::Kind::Tap, 2, false, false, {MaxCoordinate, MaxCoordinate}},
    {"tap-object", ScriptCommand::Kind::TapObject, -1, false, false, {}},
    {"drag",
     ScriptCommand::Kind::Drag,
     5,
     false,
     false,
     {MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxSeconds}},
    {"drag-piece", ScriptCommand::Kind::DragPiece, 2, false, false, {MaxCoordinate, MaxSeconds}},
    {"lift-piece", ScriptCommand::Kind::LiftPiece, 2, false, false, {MaxCoordinate, MaxSeconds}},
    {"release", ScriptCommand::Kind::Release, 0, false, false, {}},
    {"pinch", ScriptCommand::Kind::Pinch, 1, false, true, {MaxCoordinate}},
    {"type", ScriptCommand::Kind::Type, -1, false, false, {}},
    {"screenshot", ScriptCommand::Kind::Screenshot, -1, false, false, {}},
    {"wait-gone", ScriptCommand::Kind::WaitGone, -1, false, false, {}},
    {"expect-color",
     ScriptCommand::Kind::ExpectColor,
     6,
     false,
     false,
     {MaxCoordinate, MaxCoordinate, MaxChannel, MaxChannel, MaxChannel, MaxChannel}},
    {"expect-not-color",
     ScriptCommand::Kind::ExpectNotColor,
     6,
     false,
     false,
     {MaxCoordinate, MaxCoordinate, MaxChannel, MaxChannel, MaxChannel, MaxChannel}},
    {"expect-color-in",
     ScriptCommand::Kind::ExpectColorIn,
     8,
     false,
     false,
     {MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxChannel, MaxChannel, MaxChannel,
      MaxChannel}},
    {"expect-no-color-in",
     ScriptCommand::Kind::ExpectNoColorIn,
     8,
     false,
     false,
     {MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxChannel, MaxChannel, MaxChannel,
      MaxChannel}},
    {"expect-color-share",
     ScriptCommand::Kind::ExpectColorShare,
     10,
     false,
     false,
     {MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxCoordinate, MaxChannel, MaxChannel, MaxChannel,
      MaxChannel, MaxPercent, MaxPercent}},
};

}  // namespace

// Goes line by line: cut off the verb, look it up, then check the rest against its row. An empty
// script is valid and gives no commands. On an error no commands are returned, so a script is
// never half run because of a typing mistake further down.
ScriptParseResult ParseScript(std::string_view text) {
    ScriptParseResult result;
    std::istringstream in{std::string(text)};
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments count too, so the number matches what an editor shows.
        ++lineNo;
        // getline leaves the '\r' of Windows line ends, which would otherwise become part of the
        // verb or the text.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        size_t start = raw.find_first_not_of(" \t");
        // '#' starts a comment only as the first character of a line after the indent; later on it
        // is ordinary text, so "type #1" types "#1".
        if (start == std::string::npos || raw[start] == '#') continue;
        std::string body = raw.substr(start);
        size_t verbEnd = body.find_first_of(" \t");
        // Without a blank verbEnd is npos, and substr then takes the whole line as the verb.
        std::string verb = body.substr(0, verbEnd);
        std::string rest;
        if (verbEnd != std::string::npos) {
            size_t restStart = body.find_first_not_of(" \t", verbEnd);
            if (restStart != std::string::npos) rest = body.substr(restStart);
        }
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();

        auto fail = [&](const std::string& why) {
            result.error = fmt::format("line {}: {}", lineNo, why);
            result.commands.clear();
            return result;
        };
        const Spec* spec = nullptr;
        for (const Spec& s : kSpecs) {
            // The whole verb is compared, so "tap" does not match "tap-object".
            if (verb == s.verb) spec = &s;
        }
        if (!spec) return fail(fmt::format("unknown command '{}'", verb));

        ScriptCommand command{spec->kind, {}, {}, lineNo};
        if (spec->numbers < 0) {
            if (rest.empty())
                return fail(fmt::format("'{}' needs a {}", verb,
                                        verb == "type"         ? "text"
                                        : verb == "screenshot" ? "file"
                                                               : "name"));
            // Taken as one piece with its inner spaces, so file and object names may contain them.
            // Blanks at both ends are already gone.
            command.text = rest;
        } else {
            std::istringstream words(rest);
            std::vector<std::string> parts;
            for (std::string w; words >> w;) parts.push_back(w);
            // The count has to match exactly: "tap 100" and "tap 100 200 300" both fail.
            if (static_cast<int>(parts.size()) != spec->numbers) {
                if (spec->numbers == 0) return fail(fmt::format("'{}' takes no argument", verb));
                return fail(fmt::format("'{}' takes {} number{}", verb, spec->numbers,
                                        spec->numbers == 1 ? "" : "s"));
            }
            for (size_t i = 0; i < parts.size(); ++i) {
                const std::string& p = parts[i];
                auto n = ParseNumber(p, spec->whole, spec->negative);
                if (!n) {
                    const char* kind =
                        spec->whole ? (spec->negative ? "a whole number" : "a whole number of 0 or more")
                                    : (spec->negative ? "a number" : "a number of 0 or more");
                    return fail(fmt::format("'{}' needs {} as its value {} of {}, not '{}'", verb, kind,
                                            i + 1, spec->numbers, p));
                }
                // The size is compared without its sign because pinch takes negative numbers:
                // -2000000 is as far out of range as 2000000.
                if (std::fabs(*n) > spec->max[i]) {
                    return fail(
                        fmt::format("'{}' takes numbers up to {:.0f} here, not '{}'", verb, spec->max[i], p));
                }
                command.numbers.push_back(*n);
            }
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

// Its errors read as the end of a sentence, such as "is not a regular file", so the caller puts
// the file's name in front. Errors from the parser start with "line N:" instead.
ScriptParseResult ReadScriptFile(const std::filesystem::path& path) {
    ScriptParseResult result;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        result.error = "cannot be read";
        return result;
    }
    // A directory or a device (/dev/zero) would never end.
    if (!std::filesystem::is_regular_file(status)) {
        result.error = "is not a regular file";
        return result;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated, so a huge file costs no memory.
    if (ec || size > MaxScriptBytes) {
        result.error = fmt::format("is larger than {} bytes", MaxScriptBytes);
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // The read asks for exactly the size measured above, so a file that has shrunk since then
    // fails here and is not parsed in part.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        result.error = "cannot be read";
        return result;
    }
    return ParseScript(text);
}

// Commands have to come from ParseScript or carry as many numbers as it would demand, since they
// are indexed unchecked. `quit` in the result tells that the game has ended, by the script or by
// itself. A command that fails ends the run, and those after it are not tried.
ScriptRunResult RunScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target) {
    ScriptRunResult result;
    for (const auto& c : commands) {
        // The game can end during any command, for example after a tap. What is left of the script
        // is then skipped without an error.
        if (target.Finished()) {
            result.quit = true;
            return result;
        }
        bool ok = true;
        const auto& n = c.numbers;
        switch (c.kind) {
            case ScriptCommand::Kind::Frames:
                target.RunFrames(static_cast<int>(n[0]));
                break;
            case ScriptCommand::Kind::Seconds:
                // Rounded to whole frames: 0.5 seconds is 15 frames, and 0.01 seconds is 0.3 of a
                // frame and runs none.
                target.RunFrames(static_cast<int>(std::llround(n[0] * 30.0)));
                break;
            case ScriptCommand::Kind::Background:
                target.RunBackground(n[0]);
                break;
            case ScriptCommand::Kind::Quit:
                target.RunQuit();
                result.quit = true;
                return result;
            case ScriptCommand::Kind::Tap:
                ok = target.Tap(n[0], n[1]);
                break;
            case ScriptCommand::Kind::TapObject:
                ok = target.TapObject(c.text);
                break;
            case ScriptCommand::Kind::Drag:
                ok = target.Drag(n[0], n[1], n[2], n[3], n[4]);
                break;
            case ScriptCommand::Kind::DragPiece:
                // The first number is an index and must be whole, but the second is a time that
                // may have a fraction, so the table cannot ask for whole numbers. "drag-piece 1.5
                // 2" therefore parses and fails here, before the target is called. lift-piece
                // works the same way.
                ok = n[0] == std::floor(n[0]) && target.DragPiece(static_cast<int>(n[0]), n[1]);
                break;
            case ScriptCommand::Kind::LiftPiece:
                ok = n[0] == std::floor(n[0]) && target.LiftPiece(static_cast<int>(n[0]), n[1]);
                break;
            case ScriptCommand::Kind::Release:
                ok = target.Release();
                break;
            case ScriptCommand::Kind::Pinch:
                ok = target.Pinch(n[0]);
                break;
            case ScriptCommand::Kind::Type:
                ok = target.Type(c.text);
                break;
            case ScriptCommand::Kind::Screenshot:
                ok = target.Screenshot(c.text);
                break;
            case ScriptCommand::Kind::WaitGone:
                ok = target.WaitUntilGone(c.text, MaxWaitGoneSeconds);
                break;
            case ScriptCommand::Kind::ExpectColor:
            case ScriptCommand::Kind::ExpectNotColor:
                // A single point is passed as a box whose corners coincide, so points and areas
                // share one call. The last argument tells whether the colour is wanted or must be
                // absent.
                ok = target.ExpectColor({n[0], n[1], n[0], n[1]}, {n[2], n[3], n[4]}, n[5],
                                        c.kind == ScriptCommand::Kind::ExpectColor);
                break;
            case ScriptCommand::Kind::ExpectColorIn:
            case ScriptCommand::Kind::ExpectNoColorIn:
                ok = target.ExpectColor({n[0], n[1], n[2], n[3]}, {n[4], n[5], n[6]}, n[7],
                                        c.kind == ScriptCommand::Kind::ExpectColorIn);
                break;
            case ScriptCommand::Kind::ExpectColorShare:
                ok = target.ExpectColorShare({n[0], n[1], n[2], n[3]}, {n[4], n[5], n[6]}, n[7], n[8], n[9]);
                break;
        }
        if (!ok) {
            result.error = fmt::format("line {}: the command could not be carried out", c.line);
            return result;
        }
    }
    // Catches a game that ended during the last command, after which the check at the top of the
    // loop is not reached again.
    result.quit = target.Finished();
    return result;
}

}  // namespace quill::platform
