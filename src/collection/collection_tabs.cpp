// CollectionTab and CollectionTabs: showing the selected tab and its panel.
#include "collection/collection_tabs.h"

#include "platform/scene/object.h"
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"

namespace quill {

void CollectionTab::OnCreate() {
    toggle = GetObject().GetComponent<platform::Toggle>();
}

void CollectionTab::Tap(bool isSelected) {
    if (platform::Image* i = image.Get()) i->color = isSelected ? SelectedColor : platform::Color::White();
    if (platform::Object* background = tabBackground.Get()) background->SetActive(isSelected);
    if (platform::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(isSelected);
}

void CollectionTabs::OnFirstRun() {
    for (const auto& tab : tabs) {
        if (CollectionTab* t = tab.Get()) t->Tap(false);
    }
    for (const auto& panel : panels) {
        if (platform::Object* p = panel.Get()) p->SetActive(false);
    }
    if (!tabs.empty()) {
        if (CollectionTab* t = tabs.front().Get()) t->Tap(true);
    }
    if (!panels.empty()) {
        if (platform::Object* p = panels.front().Get()) p->SetActive(true);
    }
    for (size_t i = 0; i < tabs.size(); ++i) {
        CollectionTab* tab = tabs[i].Get();
        platform::Toggle* toggle = tab ? tab->toggle.Get() : nullptr;
        if (toggle)
            toggle->onValueChanged.AddListener(*this, [this, i](bool isOn) { ToggleChanged(i, isOn); });
    }
}

void CollectionTabs::ToggleChanged(size_t index, bool isOn) {
    if (!isOn) {
        // The shown tab tapped again: it stays shown.
        if (CollectionTab* tab = tabs[index].Get()) tab->Tap(true);
        return;
    }
    Select(index);
}

void CollectionTabs::Select(size_t index) {
    // Hidden first, so only one panel's pictures are up at a time.
    for (size_t i = 0; i < panels.size(); ++i) {
        if (i == index) continue;
        if (platform::Object* p = panels[i].Get()) p->SetActive(false);
    }
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (CollectionTab* t = tabs[i].Get()) t->Tap(i == index);
    }
    if (index < panels.size()) {
        if (platform::Object* p = panels[index].Get()) p->SetActive(true);
    }
}

}  // namespace quill
