// Garden building's costs: the CPU of a level-up show (the tap, the reveal with its navigation rebake, the
// whole 5.5 s) on the headless game, and a garden frame through the real renderer with none and with all 55
// objects shown.
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/player_prefs_keys.h"
#include "game_process.h"
#include "measured_window.h"
#include "platform/app/frame_driver.h"
#include "platform/app/sdl_presenter.h"
#include "platform/nav/nav_surface.h"
#include "platform/render/gl_renderer.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "progression/garden_object_controller.h"
#include "progression/level_up_btn.h"
#include "scenes/game_scenes.h"

namespace {

using namespace quill::platform;
constexpr int64_t ClockStart = 1'800'000'000;

using quill::bench::Mean;
using quill::bench::Percentile;

// CPU milliseconds of every thread of this process.
double CpuMs() {
    return quill::bench::ProcessCpuSeconds() * 1000.0;
}

// A returning player's data directory at `level` with `love` points.
std::filesystem::path Player(const std::string& name, int level, int love) {
    auto dir =
        std::filesystem::temp_directory_path() / ("quill-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SettingsStore store(dir, ClockStart);
    store.SetInt(quill::PlayerPrefsKeys::openingIsCompleted, 1);
    store.SetString(quill::PlayerPrefsKeys::name, "Momo");
    store.SetInt(quill::PlayerPrefsKeys::stomach, 80);
    store.SetInt(quill::PlayerPrefsKeys::feeling, 80);
    store.SetInt(quill::PlayerPrefsKeys::unixTimeOfLastPlay, ClockStart);
    store.SetInt(quill::PlayerPrefsKeys::unixTimeOfBirth, ClockStart - 86400);
    store.SetInt(quill::PlayerPrefsKeys::level, level);
    store.SetInt(quill::PlayerPrefsKeys::lovePoint, love);
    store.Save();
    return dir;
}

DriverOptions Options(const std::filesystem::path& dir) {
    DriverOptions options;
    options.clockStart = ClockStart;
    options.randomSeed = 1;
    options.dataDir = dir;
    options.releaseVerticesWithoutRenderer = true;
    return options;
}

// Each iteration: a fresh garden at level 54, idle for 10 s (the pool, the first bake and start-up work out
// of the way), then the tap on the level-up button and the 5.5 s show that reveals the 55th object.
void BM_LevelUpShow(benchmark::State& state) {
    const auto dir = Player("show", 54, 700);
    std::vector<double> tap, reveal, show, idle, rebuild;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(dir / "settings.lock");
        FrameDriver driver(Options(dir), [](SceneManager& s) { quill::RegisterGameScenes(s); });
        driver.Start("Garden");
        driver.StepSeconds(10.0);
        double t0 = CpuMs();
        driver.Step(30);
        idle.push_back((CpuMs() - t0) / 30.0);
        auto* surface = NavSurface::Enabled().front();
        state.ResumeTiming();
        t0 = CpuMs();
        quill::LevelUpBtn::Inst()->btn->Click();
        driver.Step(1);
        const double t1 = CpuMs();
        driver.Step(13);
        const double t2 = CpuMs();
        driver.Step(1);  // the reveal, 0.5 s in: the object shown and the walkable area rebuilt
        const double t3 = CpuMs();
        driver.Step(151);
        const double t4 = CpuMs();
        state.PauseTiming();
        tap.push_back(t1 - t0);
        reveal.push_back(t3 - t2);
        show.push_back(t4 - t0);
        rebuild.push_back(surface->LastBuildMilliseconds());
        driver.Quit();
        state.ResumeTiming();
    }
    state.counters["tap_frame_cpu_ms"] = Mean(tap);
    state.counters["reveal_frame_cpu_ms"] = Mean(reveal);
    state.counters["rebake_ms"] = Mean(rebuild);
    state.counters["idle_frame_cpu_ms"] = Mean(idle);
    // Over and above the idle frames the show's 166 frames would have cost anyway.
    state.counters["show_extra_cpu_ms"] = Mean(show) - 166.0 * Mean(idle);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LevelUpShow)->Iterations(5)->Unit(benchmark::kMillisecond);

// The garden frame through the renderer at the default window, with 0 or 55 garden objects shown.
void BM_GardenFrameWithObjects(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    state.SetLabel(level == 0 ? "bare lawn" : "all 55 objects");
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const auto dir = Player("frame" + std::to_string(level), level, 0);
    auto options = Options(dir);
    options.releaseVerticesWithoutRenderer = false;
    FrameDriver driver(options, [](SceneManager& s) { quill::RegisterGameScenes(s); });
    auto presenter = quill::bench::OpenMeasuredWindow(driver, state);
    if (!presenter) return;
    driver.Start("Garden");
    driver.Step(10);
    std::vector<double> total;
    const double cpuFrom = CpuMs();
    for (auto _ : state) {
        driver.Step(1);
        const FrameStats& f = presenter->Renderer().LastFrame();
        total.push_back(f.sceneMilliseconds + f.uiMilliseconds);
    }
    state.counters["cpu_ms_mean"] =
        (CpuMs() - cpuFrom) / static_cast<double>(std::max<size_t>(total.size(), 1));
    state.counters["frame_ms_mean"] = Mean(total);
    state.counters["frame_ms_p95"] = Percentile(total, 0.95);
    driver.Quit();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GardenFrameWithObjects)->Arg(0)->Arg(55)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
