// Opening: the first-run story: the store wiped, ten typewriter messages, the rabbit named and born.
#pragma once

#include <functional>

#include "platform/scene/template.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class MessageDialog;
class NameInput;

class Opening : public platform::SingletonComponent<Opening> {
public:
    platform::Template nameInputTemplate;
    platform::Template messageDialogTemplate;
    NameInput* nameInput = nullptr;
    MessageDialog* messageDialog = nullptr;
    platform::Object* rabbitDefaultPosition = nullptr;
    bool IsPlayingOpening = false;
    // Puts the camera at its default place over the given seconds (the garden camera sets it).
    std::function<void(float)> moveCameraToDefault;

    platform::Routine Play();
    static bool IsOpeningCompleted();
    static void Save();

protected:
    void OnFirstRun() override;

private:
    platform::Routine FirstRun();
    platform::Routine ShowMessage(int number);
};

}  // namespace quill
