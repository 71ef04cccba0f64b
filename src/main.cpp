// The quillmere binary: parses the command line, builds the world and runs the game.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "build_config.h"
#include "platform/app/command_line.h"
#include "platform/app/headless_driver.h"
#include "platform/app/script.h"
#include "platform/l10n/string_tables.h"
#include "platform/log/log.h"
#include "scenes/game_scenes.h"

namespace {

using namespace quill::platform;

class HeadlessScriptTarget final : public ScriptTarget {
public:
    explicit HeadlessScriptTarget(HeadlessDriver& driver) : driver_(driver) {}
    void RunFrames(int frames) override { driver_.Step(frames); }
    void RunBackground(double seconds) override { driver_.Background(seconds); }
    void RunQuit() override { driver_.Quit(); }
    bool Finished() const override { return driver_.HasQuit(); }

private:
    HeadlessDriver& driver_;
};

int Fail(const std::string& message) {
    std::fprintf(stderr, "quillmere: %s (see --help)\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args);
    if (parsed.error) return Fail(*parsed.error);
    const CommandLine& cli = parsed.options;
    if (cli.help) {
        std::cout << UsageText(argv[0]);
        return 0;
    }

    std::vector<ScriptCommand> script;
    if (cli.script) {
        std::ifstream in(*cli.script);
        if (!in) return Fail("cannot read the script '" + cli.script->string() + "'");
        std::stringstream text;
        text << in.rdbuf();
        auto result = ParseScript(text.str());
        if (result.error) return Fail("script " + cli.script->string() + ", " + *result.error);
        script = std::move(result.commands);
    }

    if (!cli.headless) {
        log::Warn("No windowed backend is built yet; running headless");
    }

    HeadlessOptions options;
    options.dataDir = cli.dataDir.value_or(DefaultDataDir());
    options.clockStart = cli.clockStart;
    options.platform = cli.platform;
    options.locale = StringTables::DetectLocale(cli.locale);
    options.stringsDir = std::filesystem::path(QUILL_ASSET_DIR) / "strings";
    options.randomSeed = cli.seed.value_or(0);

    HeadlessDriver driver(options, [](SceneManager& scenes) { quill::RegisterGameScenes(scenes); });
    if (!driver.Start("Garden")) return Fail("the Garden scene could not be loaded");

    HeadlessScriptTarget target(driver);
    if (RunScript(script, target)) return 0;
    if (cli.frames) {
        driver.Step(static_cast<int>(*cli.frames));
        driver.Quit();
        return 0;
    }
    while (!driver.HasQuit()) driver.Step(1);
    return 0;
}
