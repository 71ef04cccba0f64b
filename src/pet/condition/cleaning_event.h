// CleaningEvent: the cleaning panel opened by the clean button; its button clears the dust for 20 love
// points.
#pragma once

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

class CleaningEvent : public platform::SingletonComponent<CleaningEvent> {
public:
    static constexpr int RewardLovePoint = 20;

    // The panel's button that starts the cleaning.
    platform::Ref<platform::Button> cleaningBtn;

    // The clean button: hides the header and shows the panel (the first child of this object).
    void ShowMessagePanel();
    void EventStart();
    // Removes the dust, closes the panel, brings the header back and pays the reward.
    void CompleteCleaning();
    bool IsPanelShown() const;

protected:
    void OnFirstRun() override;
    void OnForeground() override;

private:
    platform::Object* Panel() const;
};

}  // namespace quill
