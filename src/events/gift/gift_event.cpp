// The gift event's routine, its draw and its gifts.
#include "events/gift/gift_event.h"

#include "audio/garden_bgm_manager.h"
#include "audio/music_player.h"
#include "events/event_status.h"
#include "events/gift/gift_event_btn.h"
#include "events/gift/gift_event_camera.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/rate_utils.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/item_dialog.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/date_time.h"
#include "progression/love_point.h"
#include "progression/puzzle_point.h"
#include "services/event_log.h"

namespace quill {

// Runs a gift event from the opening to the reward as one routine that waits twice: for a box to
// be picked and for the item dialog to close. Outside calls only set a key or a flag, and the
// routine goes on when it sees the flag. The play is stored at the start and the reward given at
// the end. Box models are built on first showing and kept for later events. The cameras, boxes and
// buttons are restored on both the normal and the interrupted path.
void GiftBox::EnsureModel() {
    if (modelBuilt_ || !modelTemplate.build) return;
    modelBuilt_ = true;
    GetWorld().Scenes().Instantiate(modelTemplate, &GetObject());
}

void GiftEvent::OnFirstRun() {
    if (GiftEventCamera* camera = giftEventCamera.Get()) camera->Inactivate();
    HideGiftBoxes();
    UpdateGiftBtnStatus();
}

void GiftEvent::OnForeground() {
    UpdateGiftBtnStatus();
}

void GiftEvent::Play(bool byAds) {
    // A call during a running event is dropped, so it stores no play and doesn't reset the flags
    // the routine waits on.
    if (IsPlayingEvent) return;
    StartRoutine(PlayEvent(byAds));
}

platform::Routine GiftEvent::PlayEvent(bool byAds) {
    // Both flags may still be true from the last event, and the waits below would then pass at
    // once with the old choice.
    IsSelectedGiftKey = false;
    ItemDialogIsClosed = false;
    IsPlayingEvent = true;
    // What the event changes on screen, put back however it ends: closed, or cut off on the way (the gift
    // of an event cut off is lost, as the play was counted at its start).
    PlayerCamera* player = PlayerCamera::TryInst();
    const CameraMode modeBefore = player ? player->cameraMode : CameraMode::normal;
    // Held as a Ref because the routine spans many frames and the camera may be gone by the time
    // it is restored.
    platform::Ref<PlayerCamera> playerCamera = player;
    platform::Defer restore{[this, playerCamera, modeBefore] {
        RestoreCameras(playerCamera, modeBefore);
        HideGiftBoxes();
        if (BtnCanvas* buttons = BtnCanvas::TryInst()) buttons->Show();
        // The dialog is a child of the page canvas, not of the event, so it wouldn't go away with
        // the event and has to be removed here.
        if (platform::Object* dialog = itemDialog ? &itemDialog->GetObject() : nullptr)
            platform::Destroy(dialog);
        IsPlayingEvent = false;
    }};

    if (MusicPlayer* music = MusicPlayer::Inst())
        StartRoutine(music->PlayMainBgm(MusicPlayer::BgmType::TheCutestBunny));
    if (GiftEventCamera* camera = giftEventCamera.Get()) camera->Activate();
    const platform::DateTime now = platform::DateTime::Now(GetWorld().Clock());
    // An advert play leaves the free play's time untouched, so watching one doesn't push the next
    // free gift back.
    if (byAds)
        EventStatus::DateTimeOfLastAdsGiftEvent(now);
    else
        EventStatus::DateTimeOfLastGiftEvent(now);
    AddCountOfPlayGiftEvent();
    if (BtnCanvas* buttons = BtnCanvas::TryInst()) buttons->Hide();
    if (Body* body = Body::TryInst(); body && petPosition)
        body->Teleport(petPosition->GetTransform().Position());
    if (player) {
        if (GiftEventCamera* camera = giftEventCamera.Get()) {
            player->GetTransform().SetPosition(camera->GetTransform().Position());
            player->GetTransform().SetRotation(camera->GetTransform().Rotation());
        }
        player->InactivateCamera();
        // The garden's own taps (a field item, an orbit) would act behind the boxes.
        player->cameraMode = CameraMode::disableControll;
    }
    if (Brain* brain = Brain::TryInst()) StartRoutine(brain->NotifyCommand(CommandKey::GiftEventWait));
    ShowGiftBoxes(true);

    co_await platform::Wait::UntilLocal([this] { return IsSelectedGiftKey; });
    PlaySelectEffect();
    // Drawn once and kept, so the picture in the dialog and the reward given later agree; a second
    // draw could differ.
    const GiftResultKey result = JudgeGiftResult();
    // If no dialog can be shown, this sets the closed flag itself, and the wait below passes
    // instead of hanging.
    ShowItemDialog(GetGiftSprite(result), ItemDialogDelay);
    co_await platform::Wait::UntilLocal([this] { return ItemDialogIsClosed; });
    // From here the routine does the restoring itself, with the reward in between. Without this
    // the deferred steps would run a second time at the end.
    restore.Dismiss();

    RestoreCameras(playerCamera, modeBefore);
    HideGiftBoxes();
    ProvideGiftReward(result);
    if (BtnCanvas* buttons = BtnCanvas::TryInst()) buttons->Show();
    // The stored time has changed the status, so the button's icon is brought up to date.
    UpdateGiftBtnStatus();
    if (GardenBGMManager* bgm = GardenBGMManager::TryInst()) {
        bgm->PlayCurrentSelectedMainBGM();
        bgm->PlayCurrentSelectedSubBGM();
    }
    EventLog::Analytics("gift_event");
    // Cleared last, so a new event can't start while this one is still restoring the garden.
    IsPlayingEvent = false;
}

// Used by both endings. The mode must be the one saved before the event, or the garden's controls
// would stay disabled.
void GiftEvent::RestoreCameras(const platform::Ref<PlayerCamera>& playerCamera, CameraMode mode) {
    if (GiftEventCamera* camera = giftEventCamera.Get()) camera->Inactivate();
    if (PlayerCamera* p = playerCamera.Get()) {
        p->ActivateCamera();
        p->cameraMode = mode;
    }
}

void GiftEvent::UpdateGiftBtnStatus() {
    if (GiftEventBtn* btn = GiftEventBtn::TryInst()) btn->UpdateBtnIcon();
}

void GiftEvent::ShowGiftBoxes(bool shown) {
    for (const auto& box : giftBoxes) {
        GiftBox* b = box.Get();
        if (!b) continue;
        // Hiding never builds a model, so the first hide at start-up costs no loading.
        if (shown) b->EnsureModel();
        b->GetObject().SetActive(shown);
    }
}

void GiftEvent::HideGiftBoxes() {
    ShowGiftBoxes(false);
}

int GiftEvent::GetCountOfPlayGiftEvent() {
    return PlayerPrefs::GetInt(PlayerPrefsKeys::countOfPlayGiftEvent, 0);
}

void GiftEvent::AddCountOfPlayGiftEvent() {
    PlayerPrefs::SetInt(PlayerPrefsKeys::countOfPlayGiftEvent, GetCountOfPlayGiftEvent() + 1);
}

GiftResultKey GiftEvent::JudgeGiftResult() const {
    // This play is already counted when the draw happens. The first event is judged with a count
    // of 1, so exactly GuaranteedGreatEvents plays are sure to be great.
    if (GetCountOfPlayGiftEvent() <= GuaranteedGreatEvents) return GiftResultKey::Great;
    if (RateUtils::ReturnTrueWithSpecifiedRate(NormalRate)) return GiftResultKey::Normal;
    // This rate applies only to draws that were not normal. The real chance of Good is (1 -
    // NormalRate) * GoodRate, and Great gets the rest; with both rates at one half the split would
    // be 1/2, 1/4 and 1/4.
    if (RateUtils::ReturnTrueWithSpecifiedRate(GoodRate)) return GiftResultKey::Good;
    return GiftResultKey::Great;
}

std::shared_ptr<platform::Sprite> GiftEvent::GetGiftSprite(GiftResultKey result) const {
    // Great has no test of its own: it is the default that the two lines below replace.
    const char* path = "Images/ThreePiecesGift";
    if (result == GiftResultKey::Good) path = "Images/PieceGift";
    if (result == GiftResultKey::Normal) path = "Images/HeartGift";
    return GetWorld().GetResources().LoadSprite(path);
}

void GiftEvent::ProvideGiftReward(GiftResultKey result) {
    switch (result) {
        case GiftResultKey::Great:
            ProvidePuzzlePoint(GreatPiecePoints);
            break;
        case GiftResultKey::Good:
            ProvidePuzzlePoint(GoodPiecePoints);
            break;
        case GiftResultKey::Normal:
            if (LovePoint* love = LovePoint::TryInst()) love->IncreaseLovePointNum(NormalLovePoints);
            break;
    }
}

void GiftEvent::PlaySelectEffect() {
    for (const auto& ref : giftBoxes) {
        GiftBox* box = ref.Get();
        if (!box || box->giftKey != selectedGiftKey) continue;
        const platform::Transform& t = box->GetTransform();
        if (effectTemplate.build) {
            // Made without a parent, so the burst keeps playing when its box is hidden below.
            platform::Object* effect = GetWorld().Scenes().Instantiate(effectTemplate);
            effect->GetTransform().SetPosition(t.Position() + EffectLift * t.Up());
            RemoveEffect(effect, EffectLifetime);
        }
        if (MusicPlayer* music = MusicPlayer::Inst()) music->PlaySE(MusicPlayer::SeType::SelectGift);
        // Only the chosen box vanishes; the others stay in view until the item dialog has closed.
        box->GetObject().SetActive(false);
        return;
    }
}

void GiftEvent::RemoveEffect(platform::Object* effect, float delay) {
    // The routine takes a Ref, so a burst that is already gone when the delay ends is skipped.
    StartRoutine(RemoveEffectLater(effect, delay));
}

platform::Routine GiftEvent::RemoveEffectLater(platform::Ref<platform::Object> effect, float delay) {
    // Removed with the event too: the burst never outlives the garden that shows it.
    platform::Defer remove{[effect] {
        if (platform::Object* o = effect.Get()) platform::Destroy(o);
    }};
    co_await platform::Wait::Seconds(delay);
}

void GiftEvent::ShowItemDialog(std::shared_ptr<platform::Sprite> sprite, float delayDuration) {
    // A template set on the event goes before the one looked up by name in the resources.
    const platform::Template* tmpl = itemDialogTemplate.build
                                         ? &itemDialogTemplate
                                         : GetWorld().GetResources().LoadTemplate(ItemDialog::ItemDialogName);
    PageCanvas* page = PageCanvas::TryInst();
    if (!tmpl || !page) {
        // Nothing to close: the gift is handed out at once rather than lost.
        platform::log::Error("GiftEvent: no item dialog to show the gift in");
        ItemDialogIsClosed = true;
        return;
    }
    platform::Object* object = GetWorld().Scenes().Instantiate(*tmpl, &page->GetObject());
    ItemDialog* dialog = object->GetComponent<ItemDialog>();
    if (!dialog) {
        platform::log::Error("GiftEvent: the item dialog template has no ItemDialog");
        platform::Destroy(object);
        // As with a missing template, the flag is set so that the player still gets the gift.
        ItemDialogIsClosed = true;
        return;
    }
    itemDialog = dialog;
    dialog->SetItemSprite(std::move(sprite));
    // Attached before the dialog is shown, so a close can't come before anyone listens for it.
    dialog->CloseBtnCompleteHandler.Add(*this, [this](const std::string& r) { ReceiveItemDialogClose(r); });
    StartRoutine(dialog->DelayShowDialog(delayDuration));
}

void GiftEvent::ReceiveItemDialogClose(const std::string&) {
    ItemDialogIsClosed = true;
}

void GiftEvent::SetSelectedGiftKey(GiftKey key) {
    // The key is set before the flag: once the flag is seen, PlaySelectEffect reads the key to
    // find the box.
    selectedGiftKey = key;
    IsSelectedGiftKey = true;
}

glm::vec3 GiftEvent::GetCenterGiftPosition() const {
    // Without a centre object the event's own position is used, so callers get a usable point in
    // either case.
    if (centerGiftPosition) return centerGiftPosition->GetTransform().Position();
    return GetTransform().Position();
}

}  // namespace quill
