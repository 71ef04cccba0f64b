// Automation scripts: one command a line, '#' starts a comment line.
//   frames N | seconds S | background S | quit
//   tap X Y | tap-object NAME | drag X1 Y1 X2 Y2 SECONDS | pinch DELTA | type TEXT | screenshot FILE
//   drag-piece N SECONDS  (drags the game's piece N to where it belongs, scrolling it into view first)
//   lift-piece N SECONDS | release  (the same drag held short of the place, so a screenshot shows the piece
//   in the hand; release lets go where the pointer is)
//   expect-color X Y R G B TOLERANCE | expect-not-color X Y R G B TOLERANCE  (what the screen shows at X Y,
//   0..255 per channel, each channel within / not all within TOLERANCE; windowed runs only)
//   expect-color-in X1 Y1 X2 Y2 R G B TOLERANCE | expect-no-color-in ...  (some pixel / no pixel of the
//   rectangle from X1 Y1 to X2 Y2 shows the colour)
//   expect-color-share X1 Y1 X2 Y2 R G B TOLERANCE MIN MAX  (the share of the rectangle's pixels showing the
//   colour, in percent, lies from MIN to MAX: a colour over an area, whatever its anti-aliased edges show)
//   wait-gone NAME  (runs frames until no active object named NAME is left, e.g. a start-up cover: at most
//   60 s of game time, an error past that)
// Coordinates are in the 1080 x 1920 reference resolution. Numbers beyond what a command can carry out
// (frames past an int, a background of more than a hundred years, coordinates past 1e6, channels past
// 255) are refused with the line, never wrapped.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill::platform {

struct ScriptCommand {
    enum class Kind {
        Frames,
        Seconds,
        Background,
        Quit,
        Tap,
        TapObject,
        Drag,
        DragPiece,
        LiftPiece,
        Release,
        Pinch,
        Type,
        Screenshot,
        ExpectColor,
        ExpectNotColor,
        ExpectColorIn,
        ExpectNoColorIn,
        ExpectColorShare,
        WaitGone,
    };
    Kind kind;
    std::vector<double> numbers;
    std::string text;
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::optional<std::string> error;  // "line N: ..." for the first bad line
};

ScriptParseResult ParseScript(std::string_view text);

inline constexpr size_t MaxScriptBytes = 4 * 1024 * 1024;
// Parses a script file; a directory, device or file over MaxScriptBytes is refused (error without a line).
ScriptParseResult ReadScriptFile(const std::filesystem::path& path);

// What a script drives: the headless game, or the windowed one.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void RunFrames(int frames) = 0;
    virtual void RunBackground(double seconds) = 0;
    virtual void RunQuit() = 0;
    virtual bool Finished() const = 0;
    // Each returns false (after logging) when it cannot be done; the script then stops with an error.
    virtual bool Tap(double x, double y) = 0;
    virtual bool TapObject(const std::string& name) = 0;
    virtual bool Drag(double x1, double y1, double x2, double y2, double seconds) = 0;
    // Through the world's ScriptDragGuide; false when the game has none or no drag for that piece.
    virtual bool DragPiece(int piece, double seconds) {
        (void)piece;
        (void)seconds;
        return false;
    }
    virtual bool LiftPiece(int piece, double seconds) {
        (void)piece;
        (void)seconds;
        return false;
    }
    // Runs frames until no active object named `name` is left; false when one still is after `maxSeconds`.
    virtual bool WaitUntilGone(const std::string& name, double maxSeconds) {
        (void)name;
        (void)maxSeconds;
        return false;
    }
    // Lets go of a pointer held by lift-piece; false when none is held.
    virtual bool Release() { return false; }
    virtual bool Pinch(double delta) = 0;
    virtual bool Type(const std::string& text) = 0;
    virtual bool Screenshot(const std::string& path) = 0;
    // Compares the pixels of the reference rectangle x1, y1 .. x2, y2 (one point when both corners are the
    // same) with `rgb`, a pixel matching when every channel is within `tolerance`: true when some pixel
    // matches (`expectMatch`) or when none does (!expectMatch). Logs what it saw when the check fails.
    virtual bool ExpectColor(std::array<double, 4> area, std::array<double, 3> rgb, double tolerance,
                             bool expectMatch) = 0;
    // True when the matching pixels make up from `minPercent` to `maxPercent` of the rectangle.
    virtual bool ExpectColorShare(std::array<double, 4> area, std::array<double, 3> rgb, double tolerance,
                                  double minPercent, double maxPercent) = 0;
};

struct ScriptRunResult {
    bool quit = false;
    std::optional<std::string> error;  // "line N: ..." of a command that could not be carried out
};

ScriptRunResult RunScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target);

}  // namespace quill::platform
