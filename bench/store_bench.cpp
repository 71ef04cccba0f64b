// What a stat write and its save cost on this machine's disk: the save waits for the journal's sync, so
// the tail matters more than the mean (p50/p99/max are reported as counters, in microseconds).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace {

using quill::platform::SettingsStore;
namespace fs = std::filesystem;

// On the disk the game's data directory would be on, not a RAM disk (QUILL_BENCH_TMP may say where).
fs::path BenchDir(const std::string& name) {
    const char* env = std::getenv("QUILL_BENCH_TMP");
    const fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    const fs::path dir = base / ("quill-store-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The rabbit's keys, so each commit touches a table of the real size.
void SeedRabbit(SettingsStore& store) {
    for (const char* key :
         {"rabbit_stomach", "rabbit_feeling", "rabbit_lovePoint", "rabbit_level",
          "rabbit_elapsedSecondsOfStomach", "rabbit_elapsedSecondsOfFeeling", "rabbit_unixTimeOfLastPlay",
          "rabbit_unixTimeOfBirth", "rabbit_openingIsCompleted"})
        store.SetInt(key, 50);
    store.SetString("rabbit_name", "Mochi");
    store.SetString("rabbit_myItemKeys", std::string(344, 'A'));
    store.SetFloat("rabbit_sizeOfLastPlay", 15.0f);
    store.Save();
}

// Runs `step(store, i)` once per iteration on a seeded store in a fresh directory, timing each run on its
// own (the part before `step` returns its own start time when it must be left out), and reports p50/p99/max.
template <typename Step>
void RunTimed(benchmark::State& state, const std::string& name, Step step) {
    const fs::path dir = BenchDir(name);
    std::vector<double> micros;
    {
        SettingsStore store(dir, 1'800'000'000);
        SeedRabbit(store);
        int i = 0;
        for (auto _ : state) {
            const auto start = step(store, i++);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            if (store.HasPendingWrites()) state.SkipWithError("the write was not saved");
        }
    }
    fs::remove_all(dir);
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

// A meal's stomach write and the Save() right after it.
void BM_StatWriteAndDurableSave(benchmark::State& state) {
    RunTimed(state, "durable", [](SettingsStore& store, int i) {
        const auto start = std::chrono::steady_clock::now();
        store.SetInt("rabbit_stomach", i % 101);
        store.Save();
        return start;
    });
}
BENCHMARK(BM_StatWriteAndDurableSave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The store's own flush of a write the game left to it (no sync), for comparison.
void BM_WriteAndTimedFlush(benchmark::State& state) {
    RunTimed(state, "flush", [clock = 0.0](SettingsStore& store, int i) mutable {
        if (i == 0) store.FlushIfDue(clock);  // the clock starts
        store.SetInt("rabbit_countOfPlayGiftEvent", i);
        const auto start = std::chrono::steady_clock::now();
        store.FlushIfDue(clock += SettingsStore::AutoFlushSeconds);
        return start;
    });
}
BENCHMARK(BM_WriteAndTimedFlush)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A start and a quit that change nothing: the open's checks and loading, and the close (with the copy
// each leaves of the store, where it does).
void BM_OpenAndCloseRabbitStore(benchmark::State& state) {
    const fs::path dir = BenchDir("open");
    {
        SettingsStore store(dir, 1'800'000'000);
        SeedRabbit(store);
    }
    for (auto _ : state) {
        SettingsStore store(dir, 1'800'000'000);
        benchmark::DoNotOptimize(store.GetInt("rabbit_stomach"));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_OpenAndCloseRabbitStore)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
