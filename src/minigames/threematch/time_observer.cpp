// TimeObserver: counting the round down frame by frame.
#include "minigames/threematch/time_observer.h"

#include "garden_ui/sky_back_controller.h"
#include "minigames/threematch/ui_manager.h"
#include "platform/scene/world.h"

namespace quill {

// Runs the round's clock: StartCountDown() arms it, and each frame then takes off the elapsed
// time, refreshes the timer text and moves the sky on as time runs out.
void TimeObserver::StartCountDown() {
    countdownSeconds = RoundSeconds;
    isPlayingCountdown = true;
    IsGameOver = false;
}

void TimeObserver::OnFrame() {
    if (!isPlayingCountdown) return;
    countdownSeconds -= static_cast<float>(GetWorld().Time().deltaTime);
    if (UIManager* ui = UIManager::TryInst()) ui->UpdateTimerText(countdownSeconds);
    SkyBackController* sky = SkyBackController::TryInst();
    // Tested before twilight, since zero is also below TwilightSeconds; clearing
    // isPlayingCountdown makes this branch run once per round.
    if (countdownSeconds <= 0.0f) {
        if (sky) sky->ChangeStage(SkyBackController::Stage::Night);
        isPlayingCountdown = false;
        IsGameOver = true;
    } else if (countdownSeconds <= TwilightSeconds) {
        if (sky) sky->ChangeStage(SkyBackController::Stage::Twilight);
    }
}

}  // namespace quill
