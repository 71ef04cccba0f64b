// The button bar, its gauges and the taps that notify the pet.
#include "garden_ui/btn_canvas.h"

#include "audio/music_player.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/care_commands.h"
#include "pet/condition/cleaning_event.h"
#include "pet/condition/feeling.h"
#include "pet/condition/stomach.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/ui_shine.h"

namespace quill {

using platform::Ease;

// Caches the panel group that Show, Hide and the tap switches work through; each of them does
// nothing while it is null. The feed button's scale is read only if feedBtn was already assigned,
// otherwise defaultBtnScale keeps its 1.0.
void BtnCanvas::OnSingletonCreate() {
    canvasGroup = GetObject().GetComponent<platform::PanelGroup>();
    if (feedBtn) defaultBtnScale = feedBtn->GetTransform().LocalScale();
}

// Also lifts the tap lock that ExecuteSelectBtnEffect sets, but leaves button scales and glows as
// they are.
void BtnCanvas::Show() {
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    ActivateTap();
}

// Alpha only changes what is drawn, so taps are switched off separately; the object itself stays
// active.
void BtnCanvas::Hide() {
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
    InactivateTap();
}

void BtnCanvas::ActivateTap() {
    if (canvasGroup) canvasGroup->interactable = true;
}

void BtnCanvas::InactivateTap() {
    if (canvasGroup) canvasGroup->interactable = false;
}

void BtnCanvas::ExecuteSelectBtnEffect(ButtonType type) {
    // Locked before the checks below, so the bar stays locked even when a button is missing or the
    // type is unknown, until ActivateTap runs again through CancelSelectBtnEffect or Show.
    InactivateTap();
    if (!feedBtn || !touchBtn) return;
    float feed = 0, touch = 0;
    if (type == ButtonType::Feed) {
        feed = 1.25f, touch = 0.65f;
    } else if (type == ButtonType::Touch) {
        feed = 0.65f, touch = 1.25f;
    } else {
        return;
    }
    // The targets are absolute scales, not factors on the current one: choosing Feed twice still
    // ends at 1.25 and 0.65.
    platform::DoScale(feedBtn->GetTransform(), feed, 0.5f).SetEase(Ease::OutElastic);
    platform::DoScale(touchBtn->GetTransform(), touch, 0.5f).SetEase(Ease::OutElastic);
    if (type == ButtonType::Feed) {
        feedBtn->ShowSelectGlow();
        touchBtn->HideSelectGlow();
    } else {
        touchBtn->ShowSelectGlow();
        feedBtn->HideSelectGlow();
    }
}

// Undoes either selection without knowing which one was made. Each button is checked on its own,
// so one that is missing does not keep the other enlarged or the bar locked.
void BtnCanvas::CancelSelectBtnEffect() {
    if (feedBtn) {
        platform::DoScale(feedBtn->GetTransform(), 1.0f, 0.5f).SetEase(Ease::OutElastic);
        feedBtn->HideSelectGlow();
    }
    if (touchBtn) {
        platform::DoScale(touchBtn->GetTransform(), 1.0f, 0.5f).SetEase(Ease::OutElastic);
        touchBtn->HideSelectGlow();
    }
    ActivateTap();
}

// The cast comes before the division: 45 gives 0.45, where integer division would give 0 for every
// value below 100.
void TweenGauge(const platform::Ref<platform::Image>& fill, int value) {
    if (platform::Image* fillImage = fill.Get())
        platform::DoFillAmount(*fillImage, static_cast<float>(value) / 100.0f, 1.0f);
}

void SetShine(const platform::Ref<platform::UiShine>& shine, bool on) {
    if (platform::UiShine* shiny = shine.Get()) shiny->SetEnabled(on);
}

void SetSelectGlow(const platform::Ref<platform::Image>& halo, platform::Tween& pulse, bool on) {
    // Stopped before anything else, because the pulse loops without end and would otherwise keep
    // running on a hidden halo or alongside a new one.
    pulse.Kill();
    platform::Image* glow = halo.Get();
    if (!glow) return;
    glow->GetObject().SetActive(on);
    if (!on) return;
    // A killed pulse can leave the alpha anywhere between 0.5 and 1, so each breath restarts from
    // full.
    glow->SetAlpha(1.0f);
    // A slow breath, so the chosen button reads as the one at work without drawing the eye from the rabbit.
    pulse =
        platform::DoFade(*glow, 0.5f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, platform::LoopType::Yoyo);
}

void TakeShineOf(const platform::Ref<platform::Image>& fill, platform::Ref<platform::UiShine>& shine) {
    if (shine) return;
    if (platform::Image* image = fill.Get()) shine = image->GetObject().GetComponent<platform::UiShine>();
}

// Returns null when the object has no button, which RemoveListeners accepts. Kept out of the
// GaugeButton template so that the header needs only forward declarations of the UI classes.
platform::Button* ButtonOf(const platform::Component& component) {
    return component.GetObject().GetComponent<platform::Button>();
}

void RemoveListeners(platform::Button* button) {
    if (button) button->onClick.RemoveAllListeners();
}

void FeedBtn::OnFirstRun() {
    if (platform::Button* b = Btn()) b->onClick.AddListener(*this, [this] { TapFeedBtn(); });
    if (Stomach* stomach = Stomach::Inst()) {
        // Set directly, so the gauge opens at the current value (70 fills 0.7); only later
        // changes, arriving through the subscription, are tweened.
        if (fillImage) fillImage->SetFillAmount(static_cast<float>(stomach->GetStomachNum()) / 100.0f);
        stomach->SubscribeAction(*this, [this](int v) { UpdateGage(v); });
    }
    TakeShine();
}

void FeedBtn::TapFeedBtn() {
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::ButtonTap);
    Brain* brain = Brain::Inst();
    if (!brain) return;
    // Handed over before the command is sent, so that the Eat component on the brain's object
    // already holds the food when the command starts.
    if (auto* eat = brain->GetObject().GetComponent<Eat>()) eat->foodTemplate = foodTemplate;
    // The command's routine is started on this button, not on the brain.
    StartRoutine(brain->NotifyCommand(CommandKey::Eat));
}

void TouchBtn::OnFirstRun() {
    TakeShine();
    if (platform::Button* b = Btn()) b->onClick.AddListener(*this, [this] { Tap(); });
    if (Feeling* feeling = Feeling::Inst()) {
        if (fillImage) fillImage->SetFillAmount(static_cast<float>(feeling->GetFeelingNum()) / 100.0f);
        feeling->SubscribeAction(*this, [this](int v) { UpdateGage(v); });
    }
}

void TouchBtn::Tap() {
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::ButtonTap);
    if (Brain* brain = Brain::Inst()) StartRoutine(brain->NotifyCommand(CommandKey::Touch));
}

void CleanBtn::OnFirstRun() {
    if (auto* b = GetObject().GetComponent<platform::Button>())
        b->onClick.AddListener(*this, [this] { Tap(); });
}

void CleanBtn::Tap() {
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::ButtonTap);
    // A garden may have no cleaning event; the tap then only plays its sound and leaves a log
    // line.
    if (CleaningEvent* cleaning = CleaningEvent::TryInst()) {
        cleaning->ShowMessagePanel();
    } else {
        platform::log::Info("CleanBtn: no cleaning event in this garden");
    }
}

// CleanBtn is not a GaugeButton, so it has to clear its own listeners.
void CleanBtn::OnSingletonDestroy() {
    if (auto* b = GetObject().GetComponent<platform::Button>()) b->onClick.RemoveAllListeners();
}

}  // namespace quill
