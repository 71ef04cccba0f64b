// Benchmarks of the tween step with a thousand tweens playing at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/tween/sequence.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"

namespace {

using namespace quill::platform;

// Times the tween manager's Update while a thousand endless tweens are registered, in three
// shapes: plain float tweens, moves of object transforms, and tweens nested in sequences. Each
// benchmark builds its world and tweens before the timed loop, so only the stepping is measured.
// Items processed count tweens rather than updates, which makes the three rates comparable.
constexpr int TweenCount = 1000;
constexpr double Frame = 1.0 / 30.0;

void BM_Update1000FloatTweens(benchmark::State& state) {
    World world;
    std::vector<float> values(TweenCount);
    for (float& v : values) {
        // Endless yoyo loops keep the tweens from finishing, so late iterations have as much to do
        // as early ones. The lambdas refer to elements of values, which must therefore not be
        // resized.
        world.Tweens()
            .To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        world.Tweens().Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_Update1000FloatTweens);

void BM_Update1000TransformMoves(benchmark::State& state) {
    World world;
    for (int i = 0; i < TweenCount; ++i) {
        Object* o = world.Scenes().CreateObject("o");
        DoLocalMove(o->GetTransform(), glm::vec3(1, 2, 3), 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) world.Tweens().Update(Frame, Frame);
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_Update1000TransformMoves);

// 100 sequences of 10 tweens each.
void BM_Update1000TweensInSequences(benchmark::State& state) {
    World world;
    std::vector<float> values(TweenCount);
    for (int s = 0; s < TweenCount / 10; ++s) {
        Sequence seq = world.Tweens().CreateSequence();
        for (int i = 0; i < 10; ++i) {
            float& v = values[s * 10 + i];
            // Ten steps of 0.1 s make a sequence of 1 s, as long as the single tweens above.
            seq.Append(world.Tweens().To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.1f));
        }
        seq.SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        world.Tweens().Update(Frame, Frame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
}
BENCHMARK(BM_Update1000TweensInSequences);

}  // namespace
