// InAppReviewFlow: asks the device's in-app review service for a review flow and launches it, logging how
// each step ended. It lives on an object that survives scene loads, so the flow goes on after the dialog
// that started it is gone.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

class InAppReviewFlow : public platform::SingletonComponent<InAppReviewFlow> {
public:
    // Starts the flow unless one is already running.
    void StartReviewFlow();
    bool IsRunning() const { return flow_.IsRunning(); }

private:
    platform::Routine ReviewFlow();

    platform::RoutineHandle flow_;
};

}  // namespace quill
