// The game binary's command line: flags, their values and the usage text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/platform.h"

namespace quill::platform {

struct CommandLine {
    bool headless = false;
    bool help = false;
    bool realtime = false;
    bool timings = false;            // print start-up phases and a frame-time histogram
    bool mute = false;               // no sound device at all, even with a window
    bool listNotifications = false;  // print the pending reminders of the data dir, then exit
    bool debug = false;              // the debug read-out and buttons, and the rules they bend
    std::optional<std::filesystem::path> recordAudio;  // the final mix, written as a WAV file
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::string> ads;               // the desktop advert stand-in's settings, checked by Parse
    std::optional<std::string> remoteSettings;    // an http(s) address
    std::optional<double> remoteSettingsTimeout;  // seconds
    std::optional<int64_t> frames;
    std::optional<int64_t> clockStart;
    std::optional<PlatformKind> platform;
    std::optional<std::string> locale;
    std::optional<std::filesystem::path> script;
    std::optional<uint64_t> seed;
    std::optional<std::string> scene;  // the first scene, instead of the game's own
    std::optional<int> windowWidth, windowHeight;
    std::optional<int> msaa;  // multisample count; unset: chosen by the renderer
    // --gles: an OpenGL ES 3.0 context; --gl: desktop GL 3.3; unset: the build's default.
    std::optional<bool> gles;
    std::optional<std::filesystem::path> screenshot;
    // Review tools: a clip sheet of a model (written, then the binary exits), or a window showing one model.
    std::optional<std::filesystem::path> clipSheet;
    std::optional<std::string> modelView;  // a generated model's name or a .glb / .gltf file
    std::optional<std::string> clip;
};

struct CommandLineResult {
    CommandLine options;
    std::optional<std::string> error;  // names the bad flag or value
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText(const std::string& program);

// Whether a window asks for OpenGL ES 3.0 first when neither --gles nor --gl is given (a build setting).
bool DefaultsToGles();

// $XDG_DATA_HOME/quillmere, else ~/.local/share/quillmere, else ./quillmere-data.
std::filesystem::path DefaultDataDir();

}  // namespace quill::platform
