// PieceDragGuide: tells the `drag-piece` script command where a puzzle piece waits and where it belongs.
#pragma once

#include "platform/app/script_drag_guide.h"

namespace quill {

// Asks the live puzzle each time, so it holds nothing of a scene that may be gone.
class PieceDragGuide final : public platform::ScriptDragGuide {
public:
    // A piece outside the strip's view first gets a scroll of the strip toward it, as a player would.
    std::optional<platform::ScriptDrag> NextDrag(int piece, std::string& why) override;
};

}  // namespace quill
