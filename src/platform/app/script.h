// Automation scripts: one command a line (frames N, seconds S, background S, quit), '#' comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill::platform {

struct ScriptCommand {
    enum class Kind { Frames, Seconds, Background, Quit };
    Kind kind;
    double value = 0.0;
    int line = 0;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::optional<std::string> error;  // "line N: ..." for the first bad line
};

ScriptParseResult ParseScript(std::string_view text);

// What a script drives: the headless driver now, the windowed app later.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void RunFrames(int frames) = 0;
    virtual void RunBackground(double seconds) = 0;
    virtual void RunQuit() = 0;
    virtual bool Finished() const = 0;
};

// Runs the commands in order; returns true when the script quit the app.
bool RunScript(const std::vector<ScriptCommand>& commands, ScriptTarget& target);

}  // namespace quill::platform
