// MusicBtn: the garden's music button; a tap opens the music dialog under the page canvas.
#pragma once

#include "platform/scene/component.h"

namespace quill {

class MusicBtn : public platform::Component {
public:
    // The template of the music dialog (its song and nature panels), registered by the collection screens.
    static constexpr const char* MusicDialogTemplate = "MusicDialog";

    void Tap();

protected:
    // Takes the button on its own object and wires Tap.
    void OnFirstRun() override;
    // Removes the listener it added.
    void OnDestroy() override;

private:
    int listener_ = -1;
};

}  // namespace quill
