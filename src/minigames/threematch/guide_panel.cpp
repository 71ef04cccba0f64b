// GuidePanel: start, countdown, finish and the opening of the result.
#include "minigames/threematch/guide_panel.h"

#include <string>

#include "audio/music_player.h"
#include "garden_ui/sky_back_controller.h"
#include "minigames/threematch/board.h"
#include "minigames/threematch/score_dialog.h"
#include "minigames/threematch/score_manager.h"
#include "minigames/threematch/time_observer.h"
#include "minigames/threematch/ui_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "services/event_log.h"

namespace quill {

// Leads the player through the round's screens. Initialize shows the start prompt and clears the
// score, a tap goes through PlayCountDown to GameStart, which starts the clock and opens the board
// for input, and ShowFinishMessage ends in ShowScoreDialog. The countdown and the finish are tween
// sequences whose last callback takes the next step. Score, texts, sky, clock and board belong to
// other singletons, which are looked up at the moment of use and skipped when absent.
void GuidePanel::Initialize() {
    if (platform::Image* icon = finishIconImage.Get()) icon->GetObject().SetActive(false);
    if (platform::TextLabel* text = startCountdownText.Get()) text->GetObject().SetActive(false);
    if (platform::Image* image = tapToStartImage.Get()) image->GetObject().SetActive(true);
    if (platform::Button* button = tapToStartBtn.Get()) button->GetObject().SetActive(true);
    if (ScoreManager* score = ScoreManager::TryInst()) score->ResetScore();
    if (UIManager* ui = UIManager::TryInst()) ui->ResetUI();
    if (SkyBackController* sky = SkyBackController::TryInst()) sky->Reset();
}

void GuidePanel::OnFirstRun() {
    if (MusicPlayer* player = MusicPlayer::Inst()) {
        StartRoutine(player->PlayMainBgm(MusicPlayer::BgmType::ThreeMatchBGM));
    }
    EventLog::Analytics("three_match_play");
    // Taken before the start button gets its listener, because the countdown fades the label to
    // alpha 0 and PlayCountDown needs the original colour for each number.
    if (platform::TextLabel* text = startCountdownText.Get()) defaultTextColor = text->color;
    if (platform::Button* button = tapToStartBtn.Get())
        button->onClick.AddListener(*this, [this] { TapStartBtn(); });
}

void GuidePanel::ShowCover(bool shown) {
    // Toggles whatever stands first under the panel, so the cover must stay child 0. The countdown
    // text and the finish icon are built inside it and are seen only while it is active.
    if (GetObject().ChildCount() > 0) GetObject().Child(0)->SetActive(shown);
}

void GuidePanel::TapStartBtn() {
    if (platform::Image* image = tapToStartImage.Get()) image->GetObject().SetActive(false);
    if (platform::Button* button = tapToStartBtn.Get()) button->GetObject().SetActive(false);
    PlayCountDown();
}

void GuidePanel::PlayCountDown() {
    ShowCover(true);
    // A repeated call starts over; with the earlier sequence still running, GameStart would be
    // called twice.
    countdown_.Kill();
    countdown_ = GetWorld().Tweens().CreateSequence();
    // With a label the game starts after 1.0 + 3 * 0.7 = 3.1 s; without one the numbers are
    // skipped and this delay is all that remains.
    countdown_.AppendInterval(CountdownDelay);
    platform::TextLabel* text = startCountdownText.Get();
    for (const char* number : {"3", "2", "1"}) {
        if (!text) break;
        platform::Ref<platform::TextLabel> held = text;
        // The callback runs later, so it holds a Ref and checks it again instead of trusting the
        // raw pointer.
        countdown_.AppendCallback([held, number, color = defaultTextColor] {
            platform::TextLabel* label = held.Get();
            if (!label) return;
            // Undoes the fade of the number before, which ended at alpha 0 and would leave this
            // one invisible.
            label->SetColor(color);
            label->GetObject().SetActive(true);
            label->GetTransform().SetLocalScale(glm::vec3(1.0f));
            label->SetText(number);
        });
        countdown_.Append(platform::DoFade(*text, 0.0f, CountdownStepSeconds));
    }
    countdown_.AppendCallback([this] { GameStart(); }).SetTarget(&GetObject());
}

void GuidePanel::GameStart() {
    if (TimeObserver* time = TimeObserver::TryInst()) time->StartCountDown();
    if (Board* board = Board::TryInst()) {
        board->IsPlayingGame = true;
        board->m_playerInputEnabled = true;
    }
    ShowCover(false);
}

void GuidePanel::ShowFinishMessage() {
    if (platform::Image* image = tapToStartImage.Get()) image->GetObject().SetActive(false);
    platform::Image* icon = finishIconImage.Get();
    // Shrunk to nothing before it is activated, so the icon grows into view instead of appearing
    // at full size during the pause.
    if (icon) icon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    ShowCover(true);
    finish_.Kill();
    finish_ = GetWorld().Tweens().CreateSequence();
    finish_.AppendInterval(FinishPause);
    if (icon) {
        icon->GetObject().SetActive(true);
        finish_.Append(platform::DoScale(icon->GetTransform(), 1.0f, FinishScaleSeconds))
            .AppendInterval(FinishHold)
            .Append(platform::DoScale(icon->GetTransform(), 0.0f, FinishScaleSeconds));
    } else {
        // As long as the icon's growing, holding and shrinking, 0.3 + 1.5 + 0.3 = 2.1 s, so the
        // dialog opens after 4.1 s with or without an icon.
        finish_.AppendInterval(FinishScaleSeconds + FinishHold + FinishScaleSeconds);
    }
    finish_.AppendInterval(FinishPause).AppendCallback([this] { ShowScoreDialog(); }).SetTarget(&GetObject());
}

void GuidePanel::ShowScoreDialog() {
    platform::Object* o = GetWorld().Scenes().Instantiate(scoreDialogTemplate, &GetObject());
    ScoreDialog* dialog = o ? o->GetComponent<ScoreDialog>() : nullptr;
    // May be set to null when the template gives no dialog; the sound below plays all the same.
    scoreDialog = dialog;
    if (dialog) dialog->PlayScoreEvent();
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::ThreePieceScoreDialog);
}

}  // namespace quill
