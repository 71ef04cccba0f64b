// ScriptDragGuide: how the `drag-piece N S` script command learns where a game's draggable piece is and
// where it belongs; the game registers one on the world (World::Set<ScriptDragGuide>).
#pragma once

#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace quill::platform {

struct ScriptDrag {
    glm::vec2 from{0.0f}, to{0.0f};  // window pixels
    // false: a drag that only prepares the real one (scrolling a strip to bring the piece into view); the
    // guide is asked again after it.
    bool final = true;
};

class ScriptDragGuide {
public:
    virtual ~ScriptDragGuide() = default;
    // The next drag for piece `piece`; nullopt (with `why` set) when there is none to make.
    virtual std::optional<ScriptDrag> NextDrag(int piece, std::string& why) = 0;
};

}  // namespace quill::platform
