// The review request: the pose, the two questions and the stored progress that keeps it to one time.
#include "services/review/review_request_event.h"

#include "audio/music_player.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/body/effect_holder.h"
#include "platform/log/log.h"
#include "platform/routine/routine.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/date_time.h"
#include "services/event_log.h"
#include "services/review/review_request_dialogs.h"

namespace quill {

using Keys = PlayerPrefsKeys;
using platform::Routine;
using platform::Wait;

namespace {

// A full-screen dialog under the page layer.
platform::Object* InstantiateOnPage(platform::SceneManager& scenes, const platform::Template& tmpl) {
    if (!tmpl.build) {
        platform::log::Error("Review request: no {} template", tmpl.name.empty() ? "dialog" : tmpl.name);
        return nullptr;
    }
    PageCanvas* page = PageCanvas::TryInst();
    if (!page) {
        platform::log::Error("Review request: no PageCanvas to show {} on", tmpl.name);
        return nullptr;
    }
    return scenes.Instantiate(tmpl, &page->GetObject());
}

}  // namespace

void ReviewRequestEvent::OnFirstRun() {
    if (!ShouldPlayEvent()) return;
    // Ended by a kill after its last answer: it is done, and nothing is asked twice.
    if (WasAnsweredBefore()) {
        Complete();
        return;
    }
    StartRoutine(Play());
}

bool ReviewRequestEvent::ShouldPlayEvent() const {
    if (PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsCompleted, false)) return false;
    if (PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsStarted, false)) return true;
    const platform::DateTime recorded =
        PlayerPrefsUtils::LoadDateTime(Keys::dateTimeOfFirstItemAcquisition, platform::DateTime::MinValue());
    const double minutes = (platform::DateTime::Now(GetWorld().Clock()) - recorded) / 60.0;
    return minutes < EventWindowMinutes;
}

bool ReviewRequestEvent::WasAnsweredBefore() {
    if (!PlayerPrefs::HasKey(Keys::appImpressionIsGood)) return false;
    return !PlayerPrefsUtils::LoadBool(Keys::appImpressionIsGood, false) ||
           PlayerPrefs::HasKey(Keys::reviewRequestIsAccepted);
}

void ReviewRequestEvent::Complete() {
    PlayerPrefsUtils::SaveBool(Keys::reviewRequestIsCompleted, true);
    PlayerPrefs::DeleteKey(Keys::reviewRequestIsStarted);
    // Synced at once: a kill right after the event must not bring it back.
    PlayerPrefs::Save();
}

Routine ReviewRequestEvent::Play() {
    if (HeaderCanvas* header = HeaderCanvas::TryInst()) header->Hide();
    if (BtnCanvas* buttons = BtnCanvas::TryInst()) buttons->Hide();
    IsPlayingEvent = true;
    // However the event ends (its last step, or stopped with the scene), the rabbit is let go and the
    // screen is given back.
    platform::Defer giveBack{[this] {
        IsPlayingEvent = false;
        if (HeaderCanvas* header = HeaderCanvas::TryInst()) header->Show();
        if (BtnCanvas* buttons = BtnCanvas::TryInst()) buttons->Show();
    }};
    // From here a closed game resumes the event at its next start, however late.
    PlayerPrefsUtils::SaveBool(Keys::reviewRequestIsStarted, true);
    if (Brain* brain = Brain::TryInst()) StartRoutine(brain->NotifyCommand(CommandKey::ReviewRequestWait));
    if (PlayerCamera* camera = PlayerCamera::TryInst()) camera->MoveToClosePosition(0.0f);
    co_await Wait::Seconds(CloseUpSeconds);

    if (Body* body = Body::TryInst()) body->WearBowTie(Item::ItemKey::BowTieRed);
    if (MusicPlayer* music = MusicPlayer::Inst()) music->PlaySE(MusicPlayer::SeType::PuzzleClear);
    if (EffectHolder* effects = EffectHolder::TryInst()) effects->ShowHeart();
    co_await Wait::Seconds(PoseSeconds);

    // An answer given before a kill is not asked again (nor logged again).
    const bool askImpression = !PlayerPrefs::HasKey(Keys::appImpressionIsGood);
    if (askImpression) {
        if (!ShowImpressionsRequestDialog()) co_return;
        co_await Wait::UntilLocal([this] { return impressionIsDetermined; });
    } else {
        achievedGoodImpression = PlayerPrefsUtils::LoadBool(Keys::appImpressionIsGood, false);
        impressionIsDetermined = true;
    }

    if (achievedGoodImpression) {
        if (!ShowReviewRequestDialog()) co_return;
        if (askImpression) EventLog::Analytics("have_good_impression");
        co_await Wait::UntilLocal([this] { return decidedWhetherToReview; });
        co_await Wait::Seconds(AfterReviewSeconds);
    } else if (askImpression) {
        EventLog::Analytics("have_bad_impression");
    }
    Complete();
}

bool ReviewRequestEvent::ShowImpressionsRequestDialog() {
    platform::Object* o = InstantiateOnPage(GetWorld().Scenes(), impressionsRequestDialog);
    auto* dialog = o ? o->GetComponent<ImpressionsRequestDialog>() : nullptr;
    if (!dialog) return false;
    dialog->JudgeBtnCompleteHandler.Add(*this, [this](bool good) { ReceiveImpressionJudge(good); });
    return true;
}

bool ReviewRequestEvent::ShowReviewRequestDialog() {
    platform::Object* o = InstantiateOnPage(GetWorld().Scenes(), reviewRequestDialog);
    auto* dialog = o ? o->GetComponent<ReviewRequestDialog>() : nullptr;
    if (!dialog) return false;
    dialog->ReviewBtnCompleteHandler.Add(*this,
                                         [this](bool accepted) { ReceiveReviewRequestAcception(accepted); });
    return true;
}

void ReviewRequestEvent::ReceiveImpressionJudge(bool good) {
    achievedGoodImpression = good;
    PlayerPrefsUtils::SaveBool(Keys::appImpressionIsGood, good);
    // Synced: an answer the player gave is never asked again, even after a kill.
    PlayerPrefs::Save();
    impressionIsDetermined = true;
}

void ReviewRequestEvent::ReceiveReviewRequestAcception(bool accepted) {
    PlayerPrefsUtils::SaveBool(Keys::reviewRequestIsAccepted, accepted);
    PlayerPrefs::Save();
    decidedWhetherToReview = true;
}

}  // namespace quill
