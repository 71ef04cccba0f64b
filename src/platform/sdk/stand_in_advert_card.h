// StandInAdvertCard: the desktop stand-in's full-screen advert, a card from a small catalogue of house
// adverts with a close button that appears after a short count-down.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {

class Button;
class SceneManager;
class TextLabel;

class StandInAdvertCard : public Component {
public:
    static constexpr const char* CloseButtonName = "adCloseBtn";
    // The house adverts the card picks from, by the advert's serial.
    static constexpr int CatalogueSize = 3;

    // Builds the card on a canvas above everything; `closed` runs once, when the player closes it.
    static StandInAdvertCard* Open(SceneManager& scenes, int serial, double closeDelaySeconds,
                                   std::function<void()> closed);

    Ref<Button> closeBtn;
    Ref<TextLabel> countDownText;
    double remainingSeconds = 0.0;

    void Close();

protected:
    void OnFrame() override;

private:
    std::function<void()> closed_;
};

}  // namespace quill::platform
