// CollectionTab and CollectionTabs: the row of tabs over a collection dialog's panels, one panel per tab.
#pragma once

#include <vector>

#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class Image;
class Object;
class Toggle;
}  // namespace quill::platform

namespace quill {

class CollectionTab : public platform::Component {
public:
    static constexpr platform::Color SelectedColor{0.9490196f, 0.42352942f, 0.84705883f, 1.0f};

    platform::Ref<platform::Image> image;
    platform::Ref<platform::Object> tabBackground;
    // The toggle on the tab's own object, fetched when the tab is created.
    platform::Ref<platform::Toggle> toggle;

    // Selected: the image tinted, the background behind it shown, the toggle on; otherwise the opposite.
    void Tap(bool isSelected);

protected:
    void OnCreate() override;
};

// Pairs tabs and panels by index. Tab 0 and its panel are shown when the dialog opens; afterwards a tap on
// a tab's toggle shows its panel and hides the others. The selected tab stays on when tapped again, so one
// panel is always shown.
class CollectionTabs : public platform::Component {
public:
    std::vector<platform::Ref<CollectionTab>> tabs;
    std::vector<platform::Ref<platform::Object>> panels;

    // Selects tab `index` and shows its panel, the others off.
    void Select(size_t index);

protected:
    void OnFirstRun() override;

private:
    void ToggleChanged(size_t index, bool isOn);
};

}  // namespace quill
