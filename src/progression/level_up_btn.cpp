// Lighting, pulsing and tapping the level-up button.
#include "progression/level_up_btn.h"

#include "platform/scene/object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "progression/level.h"

namespace quill {

// Switches the level-up button between a lit, pulsing state and a grey, still one, and turns a tap
// into Level::LevelUp. LevelUI chooses the state as the balance and the level change.
void LevelUpBtn::OnFirstRun() {
    if (!btn) btn = GetObject().GetComponent<platform::Button>();
    if (btn) btn->onClick.AddListener(*this, [this] { Tap(); });
}

void LevelUpBtn::Activate() {
    if (btn) btn->interactable = true;
    if (bg) bg->GetObject().SetActive(true);
    if (notice) notice->GetObject().SetActive(true);
    if (platform::Image* image = btn ? btn->targetGraphic : nullptr)
        image->SetColor(platform::Color::White());
    // A running pulse is kept, as a second relative one would start from an already enlarged
    // scale.
    if (effectIsActive && tween.IsActive()) return;
    effectIsActive = true;
    tween = platform::DoScale(GetTransform(), glm::vec3(PulseScale), PulseDuration)
                .SetRelative()
                .SetEase(platform::Ease::OutQuart)
                .SetLoops(-1, platform::LoopType::Restart)
                .SetTarget(this);
}

void LevelUpBtn::Inactivate() {
    if (btn) btn->interactable = false;
    if (bg) bg->GetObject().SetActive(false);
    if (notice) notice->GetObject().SetActive(false);
    if (platform::Image* image = btn ? btn->targetGraphic : nullptr)
        image->SetColor(platform::Color{0.5f, 0.5f, 0.5f, 1.0f});
    tween.Kill();
    effectIsActive = false;
    // Killing the tween leaves the scale wherever the pulse was, and the next relative pulse must
    // start from 1.
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

void LevelUpBtn::Tap() {
    // Goes dark first: LevelUp's subscribers may light the button again when the remaining balance
    // covers the next need.
    Inactivate();
    if (Level* level = Level::Inst()) level->LevelUp();
}

}  // namespace quill
