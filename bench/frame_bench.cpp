// Frame cost of the garden through the real renderer (Mesa llvmpipe via SDL's offscreen driver when no
// display is set): mean and 95th percentile of the scene pass and of the UI pass, at the default 540 x 960
// window, and the CPU time of a frame over every thread. The garden as it stood before the art pass (its
// layout kept beside this file, without blob shadows) runs next to today's, in the same process, so the two
// means compare directly.
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "assembly/garden_layout.h"
#include "game_process.h"
#include "measured_window.h"
#include "platform/app/frame_driver.h"
#include "platform/app/sdl_presenter.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "scenes/game_scenes.h"

namespace {

using namespace quill::platform;

using quill::bench::Mean;
using quill::bench::Percentile;
using quill::bench::ProcessCpuSeconds;

// 0: the garden before the art pass, 1: today's, both a new player's; 2: a returning player's, every
// butterfly and bird owned and flying, the field full.
void BM_GardenFrame(benchmark::State& state) {
    const bool before = state.range(0) == 0;
    const bool returning = state.range(0) == 2;
    state.SetLabel(before      ? "garden before the art pass"
                   : returning ? "returning, all flying"
                               : "garden today");
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DriverOptions options;
    options.clockStart = 1'800'000'000;
    if (returning) options.dataDir = quill::bench::ReturningPlayer("garden-frame");
    options.randomSeed = 1;
    const std::filesystem::path layout =
        before ? std::filesystem::path(QUILL_BENCH_DIR) / "garden_before_art_pass.json"
               : quill::DefaultGardenLayoutPath();
    FrameDriver driver(options, [layout](SceneManager& s) { quill::RegisterGameScenes(s, layout); });
    auto presenter = quill::bench::OpenMeasuredWindow(driver, state);
    if (!presenter) return;
    driver.Start("Garden");
    driver.Step(10);  // uploads and first-run work out of the way
    // The garden's own frames: the start-up cover (about 1.5 s) is gone first.
    for (int i = 0; i < 300 && driver.GetWorld().Scenes().FindObject("VersionCheckLoading"); ++i)
        driver.Step(1);
    std::vector<double> scene, ui, total;
    const double cpuFrom = ProcessCpuSeconds();
    for (auto _ : state) {
        driver.Step(1);
        const FrameStats& f = presenter->Renderer().LastFrame();
        scene.push_back(f.sceneMilliseconds);
        ui.push_back(f.uiMilliseconds);
        total.push_back(f.sceneMilliseconds + f.uiMilliseconds);
    }
    // A software renderer spreads a frame over its threads: CPU time is what an idle game costs.
    state.counters["cpu_ms_mean"] =
        (ProcessCpuSeconds() - cpuFrom) * 1000.0 / static_cast<double>(std::max<size_t>(total.size(), 1));
    state.counters["frame_ms_mean"] = Mean(total);
    state.counters["scene_ms_mean"] = Mean(scene);
    state.counters["scene_ms_p95"] = Percentile(scene, 0.95);
    state.counters["ui_ms_mean"] = Mean(ui);
    state.counters["ui_ms_p95"] = Percentile(ui, 0.95);
    state.counters["frame_ms_p95"] = Percentile(total, 0.95);
    state.counters["fps_at_p95"] = 1000.0 / std::max(Percentile(total, 0.95), 1e-3);
    driver.Quit();
    if (returning) std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_GardenFrame)->Arg(0)->Arg(1)->Arg(2)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
