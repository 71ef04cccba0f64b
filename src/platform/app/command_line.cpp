// Command-line parsing of the game binary.
#include "platform/app/command_line.h"

#include <fmt/format.h>
#include <charconv>
#include <cstdlib>
#include <limits>

#include "build_config.h"
#include "platform/device/url_opener.h"
#include "platform/sdk/advertising.h"
#include "platform/sdk/in_app_review.h"
#include "platform/time/device_clock.h"

namespace quill::platform {
namespace {

// The whole text as a number of type T (an integer or a floating-point type), or nothing.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    // The value starts at zero and is returned only when the check below passes, so callers never
    // see a half-read number.
    T value{};
    // from_chars ignores the locale and takes neither leading spaces nor a plus sign, so "+5" is
    // refused. For an unsigned T a minus sign is refused too, which is why --seed -1 is an error
    // and not a huge seed.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. The error code catches empty text and numbers too large for T, the
    // end pointer catches leftovers: "12abc" reads 12 without an error but stops at the 'a', and
    // "1e3" as an int stops at the 'e'.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// Walks the arguments once from left to right, and a flag that takes a value also consumes the
// argument after it. The first problem ends the parse with `error` set, while `options` keeps what
// was read up to then, so a caller must look at `error` before using the options. A flag given
// twice keeps its last value. Options not given stay unset, which lets the caller tell "not given"
// from a given default. Rules between flags are checked after the loop, so the order of the flags
// does not matter.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    // A reference into the result, so each flag writes straight to what is returned.
    CommandLine& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to this element and not to the index, so messages still name the flag after
        // value() has moved `i` on to its value.
        const std::string& flag = args[i];
        // Fetches the value of the current flag. Call it once per flag: each call takes another
        // argument. When the arguments have run out it sets the error itself, so callers only have
        // to return.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                result.error = fmt::format("{} needs a value", flag);
                return std::nullopt;
            }
            // Moving `i` here keeps the loop from reading the value as a flag. Whatever comes next
            // is taken, even text that starts with dashes: "--seed --mute" fails with --mute as
            // the bad value of --seed.
            return args[++i];
        };
        // Only fills in the error. Callers pair it with their return value through the comma
        // operator, as in "return bad(...), result".
        auto bad = [&](const std::string& v, const char* what) {
            result.error = fmt::format("{} needs {}, not '{}'", flag, what, v);
        };
        // A stand-in's settings text, kept once its own parser has taken it.
        auto standInSettings = [&](auto parse, std::optional<std::string>& into) {
            auto v = value();
            if (!v) return false;
            std::string why;
            // The parser is run for its verdict and its reason only, and its parsed settings are
            // dropped here. The reason it writes to `why` becomes the "needs ..." part of the
            // message.
            if (!parse(*v, &why)) return bad(*v, why.c_str()), false;
            // The text is stored as typed, so whoever uses it has to parse it again.
            into = *v;
            return true;
        };

        // Help does not end the parse, so a bad flag after it still sets `error` while `help` is
        // already true.
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--realtime") {
            o.realtime = true;
        } else if (flag == "--timings") {
            o.timings = true;
        } else if (flag == "--msaa") {
            auto v = value();
            if (!v) return result;
            auto n = ParseNumber<int>(*v);
            // 0 and 1 both pass and are stored as given. Other counts, such as 3 or 16, are
            // refused here and not rounded to a neighbour.
            if (!n || (*n != 0 && *n != 1 && *n != 2 && *n != 4 && *n != 8))
                return bad(*v, "0, 1, 2, 4 or 8 samples"), result;
            o.msaa = *n;
        } else if (flag == "--gles") {
            o.gles = true;
        } else if (flag == "--gl") {
            // Stores false, which differs from leaving the option unset: unset means the build's
            // default decides. With both --gles and --gl the later one wins.
            o.gles = false;
        } else if (flag == "--debug") {
            o.debug = true;
        } else if (flag == "--list-notifications") {
            o.listNotifications = true;
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--record-audio") {
            auto v = value();
            if (!v) return result;
            // An empty argument, such as an unset shell variable in quotes, is refused here and in
            // the other text flags, so a set option holds at least one character.
            if (v->empty()) return bad(*v, "a WAV file"), result;
            o.recordAudio = *v;
        } else if (flag == "--data-dir") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a directory"), result;
            o.dataDir = *v;
        } else if (flag == "--ads") {
            if (!standInSettings(&StandInAdSettings::Parse, o.ads)) return result;
        } else if (flag == "--review") {
            if (!standInSettings(&StandInReviewSettings::Parse, o.review)) return result;
        } else if (flag == "--remote-settings") {
            auto v = value();
            if (!v) return result;
            // Checked while parsing, so a bad address is reported as a bad flag before any request
            // is made with it.
            if (!UrlOpener::IsOpenable(*v)) return bad(*v, "an http:// or https:// address"), result;
            o.remoteSettings = *v;
        } else if (flag == "--remote-settings-timeout") {
            auto v = value();
            if (!v) return result;
            const auto seconds = ParseNumber<double>(*v);
            // Written as !(x > 0) and not x <= 0 because from_chars accepts "nan", and every
            // comparison with NaN is false. This form refuses it, and infinity falls to the upper
            // limit.
            if (!seconds || !(*seconds > 0.0) || *seconds > 600.0)
                return bad(*v, "seconds above 0 and up to 600"), result;
            o.remoteSettingsTimeout = *seconds;
        } else if (flag == "--frames") {
            auto v = value();
            if (!v) return result;
            auto n = ParseNumber<int64_t>(*v);
            // Parsed as 64 bits so that 2147483648 reads as a number and is then refused by the
            // range check. The limit is what a 32-bit int can count; 0 is allowed.
            if (!n || *n < 0 || *n > std::numeric_limits<int32_t>::max())
                return bad(*v, "a whole number of frames up to 2147483647"), result;
            o.frames = *n;
        } else if (flag == "--clock-start") {
            auto v = value();
            if (!v) return result;
            auto n = ParseNumber<int64_t>(*v);
            // The limit is the fake clock's own and holds on both sides of 1970, so negative times
            // are valid. The message spells the number out by hand and has to follow the constant
            // if that changes.
            if (!n || *n > FakeClock::MaxUnixSeconds || *n < -FakeClock::MaxUnixSeconds)
                return bad(*v, "a Unix time in seconds within +-9200000000"), result;
            o.clockStart = *n;
        } else if (flag == "--platform") {
            auto v = value();
            if (!v) return result;
            auto kind = Platform::Parse(*v);
            if (!kind) return bad(*v, "android, ios, desktop or editor"), result;
            o.platform = *kind;
        } else if (flag == "--locale") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a locale such as en or ja"), result;
            o.locale = *v;
        } else if (flag == "--script") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a file"), result;
            o.script = *v;
        } else if (flag == "--seed") {
            auto v = value();
            if (!v) return result;
            // The full unsigned 64-bit range is valid, 0 included, so only the parse itself can
            // fail.
            auto n = ParseNumber<uint64_t>(*v);
            if (!n) return bad(*v, "a whole number"), result;
            o.seed = *n;
        } else if (flag == "--scene") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a scene name"), result;
            o.scene = *v;
        } else if (flag == "--window") {
            auto v = value();
            if (!v) return result;
            // Splits at the first lower-case 'x'. "540x960" gives 540 and 960; "540x960x2" leaves
            // "960x2" for the height, which is not wholly a number and is refused. "540X960" has
            // no separator at all.
            auto x = v->find('x');
            auto w = x == std::string::npos ? std::nullopt : ParseNumber<int>(v->substr(0, x));
            auto h = x == std::string::npos ? std::nullopt : ParseNumber<int>(v->substr(x + 1));
            // Both sides must be from 64 to 8192 pixels. The empty checks come first because the
            // comparisons read the numbers.
            if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192)
                return bad(*v, "a size such as 540x960"), result;
            // Width and height are set together, so one is never present without the other.
            o.windowWidth = *w;
            o.windowHeight = *h;
        } else if (flag == "--screenshot") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a file"), result;
            o.screenshot = *v;
        } else if (flag == "--clip-sheet") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a PNG file"), result;
            o.clipSheet = *v;
        } else if (flag == "--model-view") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a model name such as rabbit, or a .glb file"), result;
            o.modelView = *v;
        } else if (flag == "--clip") {
            auto v = value();
            if (!v) return result;
            if (v->empty()) return bad(*v, "a clip name"), result;
            o.clip = *v;
        } else {
            // Stray words without dashes end up here too, since there are no positional arguments.
            result.error = fmt::format("unknown flag '{}'", flag);
            return result;
        }
    }
    // These rules need the complete set of flags, so they wait until the loop is over. Only the
    // first one broken is reported.
    if (o.mute && o.recordAudio) {
        result.error = "--mute and --record-audio exclude each other";
    } else if (o.clip && !o.modelView) {
        // --clip-sheet does not count here: a sheet shows every clip, so --clip with only
        // --clip-sheet is refused as well.
        result.error = "--clip needs --model-view";
    } else if (o.scene && o.modelView) {
        result.error = "--scene and --model-view exclude each other";
    } else if (o.headless && (o.clipSheet || o.modelView)) {
        // With both tools given, the message names --clip-sheet.
        result.error =
            fmt::format("{} draws with GL; drop --headless", o.clipSheet ? "--clip-sheet" : "--model-view");
    }
    return result;
}

// The build setting is a number from build_config.h, and any value but 0 means ES.
bool DefaultsToGles() {
    return QUILL_DEFAULT_GLES != 0;
}

// The three placeholders are filled by position: the program name, the data directory and the
// default GL flag. Both defaults are worked out at the time of the call, so the text shows the
// directory this user would get. A literal brace added to the text must be doubled, or fmt takes
// it for a placeholder.
std::string UsageText(const std::string& program) {
    return fmt::format(
        "Usage: {} [options]\n"
        "  --headless           run without a window (no sound unless recording, no rendering)\n"
        "  --realtime           pace scripted and counted runs in real time (for real input)\n"
        "  --mute               play no sound (no audio device is opened)\n"
        "  --debug              debug mode: the frame-rate, memory and pet read-out, buttons that add love\n"
        "                       points and piece points, starve the rabbit or wipe the store; dust counts a\n"
        "                       day for every return and the rabbit eats when full\n"
        "  --list-notifications print the reminders pending in the data directory, one a line with its\n"
        "                       local date and time and its message (e.g. 2027-01-05 20:13 NoticeA), then "
        "exit\n"
        "  --record-audio FILE  write the final sound mix of the run to a WAV file, from the first frame;\n"
        "                       frames then keep pace with the sound (SDL_AUDIODRIVER=dummy needs no\n"
        "                       sound card, and is used when no device opens)\n"
        "  --data-dir DIR       where the settings are kept (default {})\n"
        "  --ads SETTINGS       the desktop's stand-in adverts: "
        "fill=0.9,latency=1.5,fail=none|load|show|offline\n"
        "                       (chance of an advert, seconds before each answer, the failure to produce)\n"
        "  --review SETTINGS    the desktop's stand-in in-app review: "
        "latency=1,fail=none|request|nostore|launch|never\n"
        "                       (seconds before each answer, the failure to produce: the request fails, the\n"
        "                       store is missing, the launch fails, or the request is never answered)\n"
        "  --remote-settings URL  fetch the remote settings (the latest version) from this http(s) address;\n"
        "                       without it the game goes on with the default settings\n"
        "  --remote-settings-timeout S  wait this long for them before going on with the cached or default\n"
        "                       settings (default 5)\n"
        "  --frames N           run N frames, then quit as a player would\n"
        "  --clock-start UNIX   start the device clock there; it then moves only with the frames\n"
        "  --platform NAME      act as android, ios, desktop or editor\n"
        "  --locale LOCALE      en or ja (default: from the environment)\n"
        "  --script FILE        run scripted input, one command a line:\n"
        "                         frames N | seconds S | background S | quit | tap X Y | tap-object NAME\n"
        "                         drag X1 Y1 X2 Y2 S | pinch D | type TEXT | screenshot FILE |\n"
        "                         expect-color X Y R G B TOL | expect-not-color X Y R G B TOL |\n"
        "                         expect-color-in X1 Y1 X2 Y2 R G B TOL | expect-no-color-in ... |\n"
        "                         expect-color-share X1 Y1 X2 Y2 R G B TOL MIN% MAX% | wait-gone NAME\n"
        "                       (coordinates on a 1080 x 1920 screen)\n"
        "  --window WxH         window size in pixels (default 540x960)\n"
        "  --msaa N             multisampled scene: 0 or 1 for none, 2, 4 or 8 (default: 4 on a GPU; none\n"
        "                       on a software renderer, which gets a cheap edge filter instead)\n"
        "  --gles               draw through an OpenGL ES 3.0 context, as on a phone (--gl: desktop GL 3.3,\n"
        "                       falling back to ES 3.0 when the driver has no 3.3; default: {})\n"
        "  --timings            print the start-up phases, and a frame-time histogram at exit\n"
        "  --screenshot FILE    save a PNG of the last frame before quitting\n"
        "  --seed N             seed of the random source, for repeatable runs\n"
        "  --scene NAME         start in that scene (Garden, Puzzle or ThreeMatch) instead of the garden\n"
        "  --model-view NAME    show model NAME (e.g. rabbit, or a .glb file) turning, instead of the game\n"
        "  --clip CLIP          the clip it plays (default: its first)\n"
        "  --clip-sheet FILE    write a PNG of every clip of that model (default rabbit) at its start,\n"
        "                       1/3, 2/3 and end, then exit (SDL_VIDEODRIVER=offscreen needs no display)\n"
        "  --help               this text\n"
        "Exit status: 0 done, 1 no window or screenshot, 2 a bad flag, script or model to view,\n"
        "3 another instance is using the data directory. A damaged layout or string table is logged\n"
        "and the built-in layout, or the texts' keys, are used instead.\n",
        program, DefaultDataDir().string(), DefaultsToGles() ? "--gles" : "--gl");
}

// Only builds the path and creates nothing. The environment is read on each call, so a change to
// it shows in the next result.
std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the result would be the relative
    // path "quillmere". With XDG_DATA_HOME=/data the result is /data/quillmere.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quillmere";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "quillmere";
    }
    // Last resort when neither variable helps: the result then depends on the directory the game
    // was started from.
    return std::filesystem::current_path() / "quillmere-data";
}

}  // namespace quill::platform
