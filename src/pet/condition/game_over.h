// GameOver and GameOverChecker: a rabbit starved by its time away dies when the garden starts; the panel's
// button brings it back with a little food, everything else kept.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

// The panel is the first child of its object.
class GameOver : public platform::SingletonComponent<GameOver> {
public:
    static constexpr int RevivalFood = 10;

    platform::Button* restartBtn = nullptr;
    // From the game over until the revival; GameOverWait holds the rabbit meanwhile.
    bool IsPlayingGameOver = false;

    void ExecuteGameOver();
    void BringBack();

protected:
    void OnFirstRun() override;

private:
    void SetPanelActive(bool active);
};

// Checks once per load of the garden, 1.5 s in (after the time away is applied), and only once the opening
// is done.
class GameOverChecker : public platform::Component {
public:
    static constexpr double CheckDelay = 1.5;

    void ExcuteGameOver();

protected:
    void OnFirstRun() override { StartRoutine(Check()); }

private:
    platform::Routine Check();
};

}  // namespace quill
