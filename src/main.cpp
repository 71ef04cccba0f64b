// The quillmere binary: parses the command line, builds the world and runs the game, windowed or headless.
#include <fmt/format.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>

#include "build_config.h"
#include "debug/debug_flags.h"
#include "foundation/scene_type.h"
#include "platform/app/allocator_tuning.h"
#include "platform/app/automation.h"
#include "platform/app/clip_sheet.h"
#include "platform/app/command_line.h"
#include "platform/app/frame_driver.h"
#include "platform/app/model_view.h"
#include "platform/app/script.h"
#include "platform/app/sdl_presenter.h"
#include "platform/app/timings.h"
#include "platform/audio/audio_mixer.h"
#include "platform/device/reachability.h"
#include "platform/l10n/string_tables.h"
#include "platform/log/log.h"
#include "platform/nav/nav_surface.h"
#include "platform/render/gltf_model.h"
#include "platform/render/renderers.h"
#include "platform/scene/world.h"
#include "platform/sdk/advertising.h"
#include "platform/sdk/local_notifications.h"
#include "platform/sdk/remote_settings.h"
#include "platform/store/data_dir_lock.h"
#include "platform/time/date_time.h"
#include "platform/time/device_clock.h"
#include "scenes/game_scenes.h"

namespace {

using namespace quill::platform;

int Fail(const std::string& message) {
    std::fprintf(stderr, "quillmere: %s (see --help)\n", message.c_str());
    return 2;
}

// The reminders pending in a data directory, soonest first, at the local time they fall due.
int ListNotifications(const std::filesystem::path& dataDir) {
    bool damaged = false;
    auto schedule = DesktopNotifications::ReadSchedule(DesktopNotifications::FileIn(dataDir), &damaged);
    if (damaged) {
        std::fprintf(stderr,
                     "quillmere: the reminder schedule in %s is damaged; the next start sets it aside\n",
                     dataDir.c_str());
        return 2;
    }
    if (!schedule) return 0;
    SystemClock clock;
    for (const ScheduledNotification& n : schedule->pending) {
        // To the nearest minute: the delay is counted in whole seconds from a moment inside a second, so a
        // reminder for 20:13 falls due up to a second before it.
        const int64_t local = n.fireUnix + clock.UtcOffsetAt(n.fireUnix) + 30;
        const DateTime at(DateTime::UnixEpochTicks + local * DateTime::TicksPerSecond, DateTimeKind::Local);
        std::printf("%s %s\n", at.ToString().substr(0, 16).c_str(),
                    n.key.empty() ? n.text.c_str() : n.key.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const double linkedAt = Timings::SinceExecMilliseconds();
    TuneAllocator();
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(args);
    if (parsed.error) return Fail(*parsed.error);
    const CommandLine& cli = parsed.options;
    std::unique_ptr<Timings> timings;
    if (cli.timings) {
        timings = std::make_unique<Timings>();
        timings->AddPhase(Timings::ExecMomentRounded() ? "link (exec to main, ticks)" : "link (exec to main)",
                          linkedAt);
    }
    auto phaseSince = [&timings](const char* name, double startedAt) {
        if (timings) timings->AddPhase(name, Timings::NowMilliseconds() - startedAt);
    };
    if (cli.help) {
        std::cout << UsageText(argv[0]);
        return 0;
    }
    // SIGTERM ends any run at once, counted ones too, as a player's quit does (SDL turns it into its quit
    // event once a window is open).
    App::InstallQuitSignalHandlers();

    std::vector<ScriptCommand> script;
    if (cli.script) {
        auto result = ReadScriptFile(*cli.script);
        if (result.error) return Fail("script " + cli.script->string() + ", " + *result.error);
        script = std::move(result.commands);
    }
    if (cli.headless && cli.screenshot) return Fail("--screenshot needs a window; drop --headless");
    if (cli.scene && !ParseEnum<quill::SceneType>(*cli.scene)) {
        return Fail(fmt::format("--scene: no scene named '{}' (Garden, Puzzle or ThreeMatch)", *cli.scene));
    }

    if (cli.clipSheet) {
        std::string error;
        if (!WriteClipSheet(ModelPathFor(cli.modelView.value_or("rabbit")), *cli.clipSheet, &error)) {
            std::fprintf(stderr, "quillmere: no clip sheet: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    // Reviewing a model replaces the game's scenes with the viewer's and keeps away from the player's data.
    std::optional<ModelViewOptions> view;
    if (cli.modelView) {
        view = ModelViewOptions{ModelPathFor(*cli.modelView), cli.clip.value_or("")};
        if (auto problem = CheckModelView(*view)) return Fail(*problem);
    }

    // Scripted and counted runs move a fake clock with the frames, so they run as fast as the machine allows
    // and give the same result every time; a played game follows the real clock.
    const bool automated = cli.script || cli.frames;
    DriverOptions options;
    if (!view) options.dataDir = cli.dataDir.value_or(DefaultDataDir());
    if (cli.listNotifications) return ListNotifications(options.dataDir);
    // A second game on the same data would overwrite the first one's saves: it stops at once.
    std::optional<DataDirLock> dataLock;
    if (!options.dataDir.empty()) {
        dataLock.emplace(options.dataDir);
        if (dataLock->GetResult() == DataDirLock::Result::HeldByOther) {
            std::fprintf(stderr, "quillmere: another quillmere is already running on %s; close it first\n",
                         options.dataDir.c_str());
            return 3;
        }
    }
    options.clockStart = cli.clockStart;
    if (!options.clockStart && automated) options.clockStart = SystemClock().NowUnixSeconds();
    if (options.clockStart) options.utcOffsetSeconds = SystemClock().UtcOffsetAt(*options.clockStart);
    options.platform = cli.platform;
    options.locale = StringTables::DetectLocale(cli.locale);
    options.stringsDir = std::filesystem::path(QUILL_ASSET_DIR) / "strings";
    options.randomSeed = cli.seed.value_or(0);
    options.realtime = cli.realtime;
    // Without a renderer, free what a window's upload would.
    options.releaseVerticesWithoutRenderer = cli.headless;

    double phaseAt = Timings::NowMilliseconds();
    FrameDriver driver(options, [&view](SceneManager& scenes) {
        if (view) {
            RegisterModelViewScene(scenes, *view);
        } else {
            quill::RegisterGameScenes(scenes);
        }
    });
    World& world = driver.GetWorld();
    if (cli.ads) {
        const StandInAdSettings adSettings = *StandInAdSettings::Parse(*cli.ads, nullptr);
        world.Set<AdvertisingSdk>(std::make_unique<StandInAdvertising>(adSettings, &world));
        // "offline" is the device's answer, not the advert network's.
        if (adSettings.fail == StandInAdSettings::Fail::Offline)
            world.Get<Reachability>().Override(NetworkReachability::NotReachable);
    }
    // The remote settings: the command line's address, else the build's; the last good answer is kept
    // beside the store.
    HttpRemoteSettingsOptions remote;
    remote.url = cli.remoteSettings.value_or(QUILL_REMOTE_SETTINGS_URL);
    if (!options.dataDir.empty()) remote.cacheFile = HttpRemoteSettings::CacheFileIn(options.dataDir);
    if (cli.remoteSettingsTimeout) remote.timeoutSeconds = *cli.remoteSettingsTimeout;
    remote.nowUnix = world.Clock().NowUnixSeconds();
    world.Set<RemoteSettings>(std::make_unique<HttpRemoteSettings>(std::move(remote)));
    quill::DebugFlags::SetDebugMode(cli.debug);
    driver.SetTimings(timings.get());
    phaseSince("world + store", phaseAt);

    const std::string firstScene = view ? ModelViewSceneName : cli.scene.value_or("Garden");
    double sceneBuildMilliseconds = 0.0;
    auto buildScene = [&driver, &world, firstScene, &sceneBuildMilliseconds](bool forWindow) {
        const double startedAt = Timings::NowMilliseconds();
        const bool built = driver.Start(firstScene);
        // Built beside the window, the meshes are also packed for their upload here, which would
        // otherwise be the first frame's work on the window's thread.
        if (built && forWindow) {
            KeepNavigationOutlines(world.Scenes());
            PrepareDrawableMeshUploads(world.Scenes());
        }
        sceneBuildMilliseconds = Timings::NowMilliseconds() - startedAt;
        return built;
    };
    bool sceneBuilt = false;
    std::unique_ptr<SdlPresenter> presenter;
    if (!cli.headless) {
        WindowOptions window;
        window.width = cli.windowWidth.value_or(world.Display().windowWidth);
        window.height = cli.windowHeight.value_or(world.Display().windowHeight);
        window.timings = timings.get();
        window.samples = cli.msaa;
        window.gles = cli.gles.value_or(DefaultsToGles());
        // The first scene is built on a worker thread while this one opens the window and the GL context:
        // the build makes no SDL, GL or audio call (meshes and textures go up in the first frame) and this
        // thread touches nothing of the world until the join hands it back. Until the window is open, the
        // scene sees the size asked for (Attach gives it the drawable's), and what the build saves (the
        // time away) stays pending, so a start whose window fails leaves the saved game as it was.
        world.Display().windowWidth = window.width;
        world.Display().windowHeight = window.height;
        world.Store().HoldSaves();
        std::future<bool> building = std::async(std::launch::async, buildScene, true);
        std::string error;
        presenter = SdlPresenter::Open(world, driver.GetApp(), window, &error);
        sceneBuilt = building.get();
        // What the worker freed, and what the first frame frees of its blocks (vertices once uploaded),
        // would otherwise stay resident in the worker's own heap.
        driver.SetAfterFirstFrame(ReleaseFreedMemory);
        if (presenter) {
            world.Store().ReleaseSaves();
        } else {
            world.Store().Abandon();
            std::fprintf(stderr,
                         "quillmere: no window could be opened (%s); use --headless to run without one\n",
                         error.c_str());
            return 1;
        }
        presenter->Attach();
        if (view) presenter->SetUiBuilder(DrawModelViewCaption);
    }

    // Headless runs stay silent unless they record; a window gets the sound device when there is one.
    phaseAt = Timings::NowMilliseconds();
    AudioMixer& mixer = AudioMixer::Get();
    if (cli.mute || (!presenter && !cli.recordAudio)) {
        mixer.OpenNull();
    } else {
        mixer.Open();
        if (cli.recordAudio && !mixer.HasDevice()) {
            // A recording needs no sound card: SDL's dummy driver mixes just the same.
            mixer.Close();
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            mixer.Open();
        }
    }
    struct CloseAudio {
        ~CloseAudio() { AudioMixer::Get().Close(); }
    } closeAudio;
    if (cli.recordAudio) {
        if (!mixer.StartRecording(cli.recordAudio->string()))
            return Fail("cannot record the sound into '" + cli.recordAudio->string() + "'");
        driver.SetFrameGate([](double seconds) { AudioMixer::Get().WaitUntilRecorded(seconds); });
    }

    phaseSince("audio", phaseAt);

    if (cli.headless) sceneBuilt = buildScene(false);
    if (timings) {
        timings->AddPhase(presenter ? "scene build (beside GL)" : "scene build", sceneBuildMilliseconds);
    }
    if (!sceneBuilt) return Fail(fmt::format("the {} scene could not be loaded", firstScene));

    GameScriptTarget target(driver, presenter.get());
    ScriptRunResult run = RunScript(script, target);
    if (run.error) {
        std::fprintf(stderr, "quillmere: script %s, %s\n", cli.script->string().c_str(), run.error->c_str());
        driver.Quit();
        return 2;
    }
    if (!run.quit) {
        if (cli.frames) {
            driver.Step(static_cast<int>(*cli.frames));
        } else if (!cli.script) {
            while (!driver.HasQuit() && !(presenter && presenter->QuitRequested())) driver.Step(1);
        }
    }
    if (timings) {
        if (!timings->Frames().empty()) timings->AddPhase("first frame", timings->Frames().front());
        for (const NavSurface* surface : NavSurface::Enabled())
            timings->AddPhase("navigation (last bake)", surface->LastBuildMilliseconds());
        std::fputs(timings->StartupReport().c_str(), stderr);
        std::fputs(timings->FrameReport().c_str(), stderr);
    }
    int status = 0;
    if (cli.screenshot && presenter && !driver.HasQuit() &&
        !presenter->Screenshot(cli.screenshot->string())) {
        std::fprintf(stderr, "quillmere: the screenshot '%s' could not be written\n",
                     cli.screenshot->c_str());
        status = 1;
    }
    driver.Quit();
    if (cli.recordAudio && !mixer.StopRecording()) status = 1;
    return status;
}
