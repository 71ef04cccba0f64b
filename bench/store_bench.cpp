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

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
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
    const fs::path dir = BenchDir("durable");
    std::vector<double> micros;
    {
        SettingsStore store(dir, 1'800'000'000);
        SeedRabbit(store);
        int value = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            store.SetInt("rabbit_stomach", value++ % 101);
            if (!store.Save()) state.SkipWithError("save failed");
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    ReportPercentiles(state, micros);
    fs::remove_all(dir);
}
BENCHMARK(BM_StatWriteAndDurableSave)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The store's own flush of a write the game left to it (no sync), for comparison.
void BM_WriteAndTimedFlush(benchmark::State& state) {
    const fs::path dir = BenchDir("flush");
    std::vector<double> micros;
    {
        SettingsStore store(dir, 1'800'000'000);
        SeedRabbit(store);
        double clock = 0.0;
        store.FlushIfDue(clock);
        int value = 0;
        for (auto _ : state) {
            store.SetInt("rabbit_countOfPlayGiftEvent", value++);
            const auto start = std::chrono::steady_clock::now();
            clock += SettingsStore::AutoFlushSeconds;
            store.FlushIfDue(clock);
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            if (store.HasPendingWrites()) state.SkipWithError("flush did not save");
        }
    }
    ReportPercentiles(state, micros);
    fs::remove_all(dir);
}
BENCHMARK(BM_WriteAndTimedFlush)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
