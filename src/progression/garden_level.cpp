// The garden level button and dialog.
#include "progression/garden_level.h"

#include <fmt/format.h>

#include "garden_ui/header_canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/level.h"

namespace quill {

void GardenLevelBtn::OnFirstRun() {
    // The assembly sets btn already; the lookup serves a button object put together without it.
    if (!btn) btn = GetObject().GetComponent<platform::Button>();
    if (btn) btn->onClick.AddListener(*this, [this] { Tap(); });
}

void GardenLevelBtn::Tap() {
    PageCanvas* page = PageCanvas::Inst();
    if (!page || !dialogTemplate.build) return;
    GetObject().Manager().Instantiate(dialogTemplate, &page->GetObject());
}

void GardenLevelDialog::OnFirstRun() {
    const Level* level = Level::Inst();
    // Without a Level the dialog still opens and shows level 0.
    const int current = level ? level->GetCurrentLevel() : 0;
    if (slider) {
        // The range goes in before the value, so the level is read on the 0 to 55 scale: level 11
        // stands at a fifth of the gauge. The text below has no such limit.
        slider->minValue = 0.0f;
        slider->maxValue = MaxGardenLevel;
        slider->SetValue(static_cast<float>(current));
    }
    if (levelText) levelText->SetText(fmt::format("Lv {0}", current));
    if (closeBtn) closeBtn->onClick.AddListener(*this, [this] { Tap(); });
}

void GardenLevelDialog::Tap() {
    // Takes the whole dialog with its panel; the next tap on the header button builds a new one.
    platform::Destroy(&GetObject());
}

}  // namespace quill
