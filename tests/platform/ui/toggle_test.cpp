// Toggles: clicks flip the state, the checkmark follows it, changes are announced once.
#include "platform/ui/toggle.h"

#include <vector>

#include <gtest/gtest.h>

#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Taps a toggle and sets it from code, checking that its state, its checkmark's active flag and
// the announced changes agree. ToggleScene switches the toggle off before it attaches the
// listener, so the log starts empty and holds only what a test causes.
struct ToggleScene {
    UiEngine e;
    Toggle* toggle;
    Object* check;
    std::vector<bool> changes;
    ToggleScene() {
        Object* box = &e.ImageRect("SoundToggle", nullptr, {0, 0}, {80, 80})->GetObject();
        check = &e.ImageRect("checkmark", box, {0, 0}, {60, 60})->GetObject();
        toggle = box->AddComponent<Toggle>();
        toggle->checkmark = check;
        toggle->SetIsOnWithoutNotify(false);
        toggle->onValueChanged.AddUnownedListener([this](bool on) { changes.push_back(on); });
    }
};

TEST(Toggle, ClicksFlipItAndTheCheckmarkFollows) {
    ToggleScene s;
    EXPECT_FALSE(s.check->ActiveSelf());
    s.e.Tap(s.e.At({0, 0}));
    EXPECT_TRUE(s.toggle->IsOn());
    EXPECT_TRUE(s.check->ActiveSelf());
    // The checkmark spans 30 units either way and lies over the box as its child, so the tap has
    // to reach the toggle on the parent.
    s.e.Tap(s.e.At({20, 20}));  // on the checkmark, which belongs to the toggle
    EXPECT_FALSE(s.toggle->IsOn());
    EXPECT_FALSE(s.check->ActiveSelf());
    EXPECT_EQ(s.changes, (std::vector<bool>{true, false}));
}

TEST(Toggle, SettingFromCodeAnnouncesOnlyChangesAndADisabledToggleIgnoresTaps) {
    ToggleScene s;
    s.toggle->SetIsOn(true);
    s.toggle->SetIsOn(true);
    // Silent for listeners, yet the checkmark must still go off.
    s.toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(s.changes, (std::vector<bool>{true}));
    EXPECT_FALSE(s.check->ActiveSelf());
    s.toggle->interactable = false;
    s.e.Tap(s.e.At({0, 0}));
    EXPECT_FALSE(s.toggle->IsOn());
    // The tap adds nothing to the single entry from SetIsOn(true).
    EXPECT_EQ(s.changes.size(), 1u);
}

}  // namespace
}  // namespace quill::platform
