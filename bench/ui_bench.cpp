// Cost of the per-frame UI work: pointer routing (with layouts) and building the draw list, for a screen of
// a few hundred widgets in a scrolled row.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/device_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_event_system.h"

namespace {

using namespace quill::platform;

// Measures two per-frame UI steps, the event system's Update and the building of the draw list, on
// a screen of 50 and of 200 items. Screen builds a canvas with a scroll view whose content strip
// lays its items out in a row; each item is an image with a button and a child label. Construction
// happens before the timed loop, and the loops themselves change no widget, so the figures are for
// a screen at rest.
struct Screen {
    // The options are filled in a lambda because the world is a member and is constructed before
    // the constructor's body runs. The fake clock and fixed seed give every run the same start.
    World world{[] {
        WorldOptions o;
        o.clock = std::make_unique<FakeClock>(1'800'000'000);
        o.randomSeed = 3;
        return o;
    }()};

    explicit Screen(int items) {
        SceneManager& scenes = world.Scenes();
        Object* root = scenes.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        Object* view = scenes.CreateObject("view", root);
        view->AddComponent<RectTransform>()->sizeDelta = {1000, 300};
        view->AddComponent<Image>();
        auto* scroll = view->AddComponent<ScrollView>();
        Object* strip = scenes.CreateObject("content", view);
        auto* rt = strip->AddComponent<RectTransform>();
        // Anchors and pivot at the middle of the left edge make the strip grow to the right as its
        // width is fitted.
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->pivot = {0, 0.5f};
        strip->AddComponent<HorizontalLayout>()->fitWidthToChildren = true;
        scroll->content = strip;
        for (int i = 0; i < items; ++i) {
            Object* item = scenes.CreateObject("item" + std::to_string(i), strip);
            // Fifty items of 200 units take 10000, ten times the view's width, so most of the row
            // lies outside the view.
            item->AddComponent<RectTransform>()->sizeDelta = {200, 260};
            item->AddComponent<Image>()->cornerRadius = 20;
            item->AddComponent<Button>();
            Object* label = scenes.CreateObject("label", item);
            label->AddComponent<RectTransform>()->Stretch(10);
            label->AddComponent<TextLabel>()->text = "Item " + std::to_string(i);
        }
    }
};

void BM_UiEventUpdate(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    UiEventSystem& events = UiEventSystem::Of(screen.world);
    for (auto _ : state) events.Update();
}
BENCHMARK(BM_UiEventUpdate)->Arg(50)->Arg(200);

void BM_BuildUiDrawList(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    UiDrawList list;
    for (auto _ : state) {
        // Emptied first, so that one iteration's items do not add to the next one's.
        list.Clear();
        BuildUiDrawList(screen.world, list, nullptr);
        benchmark::DoNotOptimize(list.items.data());
    }
}
BENCHMARK(BM_BuildUiDrawList)->Arg(50)->Arg(200);

}  // namespace
