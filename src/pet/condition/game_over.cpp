// The starvation check, the game-over panel and the revival.
#include "pet/condition/game_over.h"

#include "foundation/elapsed_time.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "foundation/scene_changer.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/condition/stomach.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"

namespace quill {

// Takes a starved rabbit from the check to its revival. GameOverChecker waits, asks the stomach,
// and calls ExecuteGameOver, which holds and hides the rabbit and shows the panel. The restart
// button then runs BringBack, which feeds the rabbit, resets the time of last play and loads the
// garden again.
void GameOver::OnFirstRun() {
    SetPanelActive(false);
    if (restartBtn) restartBtn->onClick.AddListener(*this, [this] { BringBack(); });
}

void GameOver::SetPanelActive(bool active) {
    if (GetObject().ChildCount() > 0) GetObject().Child(0)->SetActive(active);
}

void GameOver::ExecuteGameOver() {
    IsPlayingGameOver = true;
    if (Brain* brain = Brain::TryInst()) StartRoutine(brain->NotifyCommand(CommandKey::GameOverWait));
    if (Body* body = Body::TryInst()) body->Hide();
    SetPanelActive(true);
}

void GameOver::BringBack() {
    SetPanelActive(false);
    // The food goes in before the garden loads again, because that load brings another
    // GameOverChecker, which judges the stomach after CheckDelay.
    if (Stomach* stomach = Stomach::TryInst()) stomach->IncreaseStomachNum(RevivalFood);
    IsPlayingGameOver = false;
    ElapsedTime::ResetUnixTimeOfLastPlay();
    SceneChanger::ChangeScene(SceneType::Garden);
}

void GameOverChecker::ExcuteGameOver() {
    if (GameOver* gameOver = GameOver::Inst()) gameOver->ExecuteGameOver();
}

platform::Routine GameOverChecker::Check() {
    co_await platform::Wait::Seconds(CheckDelay);
    const Stomach* stomach = Stomach::TryInst();
    if (stomach && stomach->JudgeDead() &&
        PlayerPrefsUtils::LoadBool(PlayerPrefsKeys::openingIsCompleted, false))
        ExcuteGameOver();
}

}  // namespace quill
