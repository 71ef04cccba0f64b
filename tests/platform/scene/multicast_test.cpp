// Callback lists: a handler names every component it touches and is dropped once one is gone or queued for
// destruction; a handler removed by an earlier one in the same dispatch is not called.
#include "platform/scene/multicast.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine_fixture.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

class Panel : public Component {
public:
    std::vector<std::string> shown;
};

class Presenter : public Component {
public:
    int heard = 0;
};

TEST(CallbackLists, AHandlerTouchingASecondComponentIsNotCalledOnceThatOneIsDestroyed) {
    Engine e;
    Multicast<const std::string&> onResult;  // on an object that survives both, as an advert loader's
    auto* presenter = e.Create("presenter")->AddComponent<Presenter>();
    auto* panel = e.Create("panel")->AddComponent<Panel>();
    onResult.Add(Owners{*presenter, *panel}, [presenter, panel](const std::string& text) {
        ++presenter->heard;
        panel->shown.push_back(text);
    });
    onResult.Invoke("first");
    EXPECT_EQ(panel->shown, std::vector<std::string>{"first"});
    Destroy(&panel->GetObject());
    e.Step(1);
    onResult.Invoke("late");  // the panel is freed: this would write into it
    EXPECT_EQ(presenter->heard, 1);
    EXPECT_EQ(onResult.Count(), 0u);
}

TEST(CallbackLists, RefsNameOwnersAndAnEmptyRefNeverCalls) {
    Engine e;
    Multicast<> onEvent;
    auto* panel = e.Create("panel")->AddComponent<Panel>();
    Ref<Panel> held = panel;
    int calls = 0;
    onEvent.Add(Owners{held}, [&calls] { ++calls; });
    onEvent.Add(Owners{Ref<Panel>()}, [&calls] { calls += 100; });
    onEvent.Add(Owners{static_cast<Panel*>(nullptr)}, [&calls] { calls += 100; });
    onEvent.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(CallbackLists, DuringADispatchRemovedQueuedAndAddedHandlersFollowTheRules) {
    Engine e;
    Multicast<> onEvent;
    std::vector<std::string> calls;
    auto* doomed = e.Create("doomed")->AddComponent<Presenter>();
    int second = 0;
    bool once = true;
    onEvent.Add(Owners{*e.Create("a")->AddComponent<Presenter>()}, [&] {
        calls.push_back("first");
        if (!std::exchange(once, false)) return;
        onEvent.Remove(second);  // a dialog closing another's subscription
        Destroy(doomed);         // queued: a Ref to it is already empty
        onEvent.AddUnowned([&] { calls.push_back("added"); });
    });
    second = onEvent.AddUnowned([&] { calls.push_back("removed"); });
    onEvent.Add(*doomed, [&] { calls.push_back("queued"); });
    onEvent.AddUnowned([&] { calls.push_back("last"); });
    onEvent.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last"}));
    calls.clear();
    e.Step(1);
    onEvent.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "added"}));
}

TEST(CallbackLists, AHandlerThatRemovesItselfAndAddsMoreKeepsRunningSafely) {
    Engine e;
    Multicast<int> onValue;
    int id = 0;
    std::vector<int> seen;
    std::string captured(64, 'x');  // a capture too big for std::function's own buffer
    id = onValue.AddUnowned([&, captured](int v) {
        onValue.Remove(id);
        for (int i = 0; i < 40; ++i) onValue.AddUnowned([](int) {});  // grows the list under the caller
        seen.push_back(v + static_cast<int>(captured.size()));
    });
    onValue.Invoke(1);
    EXPECT_EQ(seen, std::vector<int>{65});
    EXPECT_EQ(onValue.Count(), 40u);
}

}  // namespace
}  // namespace quill::platform
