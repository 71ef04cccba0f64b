// Per-frame engine cost (headless: hooks, routines, tweens, UI events, end of frame) as the scene grows
// by objects that do nothing each frame, the common case (props, meshes, UI pictures). A few components
// with frame hooks, routines and singleton lookups stay the same at every size.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/app/app.h"
#include "platform/routine/routine.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/world.h"

namespace {

using namespace quill::platform;

class Prop : public Component {};

class Ticker : public Component {
public:
    int ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

class Keeper : public SingletonComponent<Keeper> {};

Routine Breathe(int* beats) {
    for (;;) {
        ++*beats;
        co_await Wait::Seconds(0.1);
    }
}

class Lookup : public Component {
protected:
    void OnFrame() override { benchmark::DoNotOptimize(Keeper::Inst()); }
};

void BM_EngineFrame(benchmark::State& state) {
    World world;
    App app(world);
    const int objects = static_cast<int>(state.range(0));
    int beats = 0;
    world.Scenes().CreateObject("keeper")->AddComponent<Keeper>();
    for (int i = 0; i < 20; ++i) {
        Object* o = world.Scenes().CreateObject("ticker");
        o->AddComponent<Ticker>();
        o->AddComponent<Lookup>();
        o->GetComponent<Ticker>()->StartRoutine(Breathe(&beats));
    }
    // Props in groups of ten under a parent, as a garden's objects are.
    Object* group = nullptr;
    for (int i = 0; i < objects; ++i) {
        if (i % 10 == 0) group = world.Scenes().CreateObject("group" + std::to_string(i));
        world.Scenes().CreateObject("prop", group)->AddComponent<Prop>();
    }
    app.Frame(1.0 / 30.0);  // first runs out of the way
    for (auto _ : state) app.Frame(1.0 / 30.0);
    state.counters["objects"] = objects;
}
BENCHMARK(BM_EngineFrame)->Arg(200)->Arg(700)->Arg(2200);

}  // namespace
