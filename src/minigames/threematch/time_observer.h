// TimeObserver: the round's clock: 31 seconds counted down, the timer text, and the sky's evening.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

class TimeObserver : public platform::SingletonComponent<TimeObserver> {
public:
    static constexpr float RoundSeconds = 31.0f;
    static constexpr float TwilightSeconds = 5.0f;

    bool isPlayingCountdown = false;
    bool IsGameOver = false;
    float countdownSeconds = 0.0f;

    void StartCountDown();

protected:
    void OnFrame() override;
};

}  // namespace quill
