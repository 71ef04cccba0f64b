// PanelGroup: alpha, interactable and pointer-blocking flags for a whole UI subtree.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {

// Multiplies down the subtree: alphas multiply, and one group that is not interactable (or does not
// block the pointer) makes the whole subtree so. A subtree that does not block the pointer is invisible
// to hit testing: presses pass through to whatever is below. A subtree that blocks but is not
// interactable still takes presses (nothing below sees them) and no widget in it reacts, as a fading
// dialog must neither work nor let taps reach the garden behind it.
class PanelGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksPointer = true;

    void SetAlpha(float a) { alpha = a; }
    float Alpha() const { return alpha; }
};

}  // namespace quill::platform
