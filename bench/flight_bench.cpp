// The butterflies' and birds' cost: one frame of all ten flying over the real garden (paths, keep-outs,
// the standing objects gathered every second, poses onto the objects), the rest of the game not stepped.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "collection/flight/flight_flock.h"
#include "collection/flight/flight_object.h"
#include "collection/flight/flight_object_manager.h"
#include "foundation/player_prefs_keys.h"
#include "game_process.h"
#include "platform/app/frame_driver.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "progression/item.h"
#include "progression/item_manager.h"
#include "scenes/game_scenes.h"

namespace {

using namespace quill;

void BM_FlightFrame(benchmark::State& state) {
    platform::log::SetConsoleLevel(platform::log::Level::Warn);
    // At level range(0): at 55 every garden object stands in the way.
    constexpr int64_t now = 1'800'000'000;
    const std::filesystem::path dir = bench::ReturningPlayer("flight-bench");
    {
        platform::SettingsStore store(dir, now);
        store.SetInt(PlayerPrefsKeys::level, state.range(0));
        store.Save();
    }
    platform::DriverOptions options;
    options.dataDir = dir;
    options.clockStart = now;
    options.randomSeed = 1;
    options.releaseVerticesWithoutRenderer = true;
    platform::FrameDriver driver(options, [](platform::SceneManager& s) { RegisterGameScenes(s); });
    driver.Start("Garden");
    FlightObjectManager* manager = FlightObjectManager::Inst();
    driver.Step(30);
    FlightFlock* flock = manager->GetObject().GetComponent<FlightFlock>();
    if (!flock) {
        state.SkipWithError("the garden has no flock");
        return;
    }
    for (auto _ : state) flock->Advance(1.0f / 30.0f);
    int shown = 0;
    for (const auto& ref : manager->flightObjects) shown += ref.Get() && ref->GetObject().ActiveSelf();
    state.counters["flyers"] = shown;
    state.counters["obstacles"] = static_cast<double>(flock->space.obstacles.size());
    state.counters["perches"] = static_cast<double>(flock->space.perches.size());
    driver.Quit();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FlightFrame)->Arg(0)->Arg(55)->Iterations(30 * 600)->Unit(benchmark::kMicrosecond);

}  // namespace
