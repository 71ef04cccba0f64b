// The rabbit's cost: loading the model with its clips, and one frame of sampling, blending and looking.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/anim/clip_player.h"
#include "platform/anim/head_look_at.h"
#include "platform/app/app.h"
#include "platform/log/log.h"
#include "platform/render/gltf_model.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/device_clock.h"

namespace {

using namespace quill::platform;

// QUILL_BENCH_MODEL names another file to load, so two builds can be timed on the same file.
void LoadRabbit(benchmark::State& state) {
    log::SetConsoleLevel(log::Level::Warn);
    const char* other = std::getenv("QUILL_BENCH_MODEL");
    const std::filesystem::path path = other ? std::filesystem::path(other) : GeneratedModelPath("rabbit");
    size_t clips = 0;
    for (auto _ : state) {
        auto asset = LoadModelFile(path);
        if (!asset) {
            state.SkipWithError("the rabbit could not be loaded");
            return;
        }
        clips = asset->clips.size();
        benchmark::DoNotOptimize(asset);
    }
    state.counters["clips"] = static_cast<double>(clips);
}

// One rabbit in an otherwise empty world, playing and (when `fading`) always cross-fading, head look-at on.
void RabbitFrame(benchmark::State& state, bool fading) {
    log::SetConsoleLevel(log::Level::Warn);
    auto asset = LoadModel(GeneratedModelPath("rabbit"));
    if (!asset) {
        state.SkipWithError("the rabbit could not be loaded");
        return;
    }
    WorldOptions options;
    options.clock = std::make_unique<FakeClock>(1'800'000'000);
    options.randomSeed = 1;
    World world(std::move(options));
    App app(world);
    Object* root = InstantiateModel(world.Scenes(), *asset);
    ClipPlayer* player = AddClipPlayer(*root, *asset);
    auto* look = root->AddComponent<HeadLookAt>();
    look->SetTarget(glm::vec3(0.5f, 0.3f, 1.0f));
    look->SetLooking(true);
    player->Play("Loco_Walk");
    const char* states[] = {"Loco_Walk", "Sitting_00_Loop"};
    int64_t frame = 0;
    for (auto _ : state) {
        // A new fade every 6 frames, shorter than the 0.3 s fade: every frame blends.
        if (fading && frame % 6 == 0) player->CrossFade(states[(frame / 6) % 2], 0.3f);
        app.Frame(1.0 / 30.0);
        ++frame;
    }
    benchmark::DoNotOptimize(root->GetTransform().LocalPosition());
}

const bool registered = [] {
    if (!std::filesystem::exists(GeneratedModelPath("rabbit"))) {
        std::fprintf(stderr, "rabbit benchmarks skipped: no generated model at %s\n",
                     GeneratedModelPath("rabbit").c_str());
        return false;
    }
    benchmark::RegisterBenchmark("LoadRabbit", LoadRabbit)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RabbitFrame/steady", RabbitFrame, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RabbitFrame/fading", RabbitFrame, true)->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
