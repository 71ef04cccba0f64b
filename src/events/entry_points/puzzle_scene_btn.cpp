// The puzzle button's tap, fly-in and bounce.
#include "events/entry_points/puzzle_scene_btn.h"

#include "foundation/scene_changer.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/resources.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/easing.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/item_manager.h"
#include "progression/point_get_animation_controller.h"

namespace quill {

// Links the button to its tap and to the puzzle points handed out elsewhere. Provided points start
// a flight of sprites towards the button, and the last landing starts a bounce that runs until a
// tap stops it and changes the scene.
void PuzzleSceneBtn::OnFirstRun() {
    if (!btn) btn = GetObject().GetComponent<platform::Button>();
    if (btn) btn->onClick.AddListener(*this, [this] { Tap(); });
    // ItemManager outlives the garden; the subscription goes with this button.
    if (ItemManager* items = ItemManager::TryInst())
        items->PuzzlePointProvidedHandler.Add(*this, [this](int amount) { PlayPointGetAnimation(amount); });
}

void PuzzleSceneBtn::Tap() {
    StopBtnAnimation();
    SceneChanger::ChangeScene(SceneType::Puzzle);
}

void PuzzleSceneBtn::PlayPointGetAnimation(int amount) {
    PointGetAnimationController* flights = PointGetAnimationController::TryInst();
    // With no controller there is no flight to wait for, so the bounce starts right away.
    if (!flights) {
        PlayBtnAnimation();
        return;
    }
    // The sprite is kept after the first load and reused by later flights.
    if (!puzzleSprite) puzzleSprite = GetWorld().GetResources().LoadSprite(PuzzleSpritePicture);
    const auto* rect = GetObject().GetComponent<platform::RectTransform>();
    // The target is fixed when the flight starts; without a RectTransform it falls back to the
    // origin.
    const glm::vec2 target = rect ? rect->WindowRect().Center() : glm::vec2(0.0f);
    // The flights belong to the controller: the last one finds the button again when it lands.
    platform::Ref<PuzzleSceneBtn> self = this;
    flights->PlayPointGetAnimation(amount, puzzleSprite, target, nullptr, [self] {
        if (PuzzleSceneBtn* button = self.Get()) button->PlayBtnAnimation();
    });
}

void PuzzleSceneBtn::PlayBtnAnimation() {
    // The bounce is relative to the current scale, so it must start from 1 to peak at 1.15.
    // Started again at 1.1, it would grow to 1.25.
    StopBtnAnimation();
    tween = platform::DoScale(GetTransform(), BounceScale, BounceDuration)
                .SetRelative()
                .SetEase(platform::Ease::OutQuart)
                .SetLoops(-1, platform::LoopType::Restart);
}

void PuzzleSceneBtn::StopBtnAnimation() {
    // The tween ends before the scale is reset, or its next step would overwrite the 1.
    tween.Kill();
    GetTransform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace quill
