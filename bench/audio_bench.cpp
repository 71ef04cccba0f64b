// Audio costs: decoding a streamed track per second of sound, and the resident memory two playing layers
// add when streamed, against decoding both tracks whole (SDL_AUDIODRIVER=dummy is set when unset).
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "audio/music_clips.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_stream.h"

namespace {

using namespace quill::platform;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Decoding a minute-long track block by block, as the audio thread does: time per second of sound.
void BM_StreamDecodePerAudioSecond(benchmark::State& state) {
    std::string error;
    auto stream = AudioStream::Open(quill::AudioClipPath("QuietTime").string(), 44100, 2, true, &error);
    if (!stream) {
        state.SkipWithError(("no track: " + error).c_str());
        return;
    }
    std::vector<uint8_t> second(44100 * 4);
    for (auto _ : state) {
        stream->Fill(second.data(), static_cast<int>(second.size()));
        benchmark::DoNotOptimize(second.data());
    }
    state.counters["audio_seconds"] = benchmark::Counter(static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StreamDecodePerAudioSecond)->Unit(benchmark::kMillisecond);

// Resident memory added by the two background layers playing for a second: streamed (as the game plays
// them) and, for comparison, decoded whole.
void BM_TwoLayersResidentMemory(benchmark::State& state) {
    const bool streamed = state.range(0) == 1;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto& mixer = AudioMixer::Get();
    for (auto _ : state) {
        state.PauseTiming();
        mixer.Close();
        if (!mixer.Open()) {
            state.SkipWithError("no audio device, not even the dummy one");
            return;
        }
        const double before = ResidentMegabytes();
        state.ResumeTiming();
        const AudioLoad load = streamed ? AudioLoad::Stream : AudioLoad::Decode;
        auto main = AudioClip::LoadFile(quill::AudioClipPath("QuietTime").string(), "QuietTime", load);
        auto sub = AudioClip::LoadFile(quill::AudioClipPath("Forest_1").string(), "Forest_1", load);
        if (!main || !sub) {
            state.SkipWithError("the generated tracks are missing");
            return;
        }
        mixer.Play(*main, 0, true, 0.35f);
        mixer.Play(*sub, 1, true, 0.15f);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        state.PauseTiming();
        state.counters["resident_MB_added"] = ResidentMegabytes() - before;
        mixer.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwoLayersResidentMemory)
    ->Arg(1)
    ->Arg(0)
    ->ArgName("streamed")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
