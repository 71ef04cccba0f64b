// DragAndDrop: picking a piece out of the strip, dragging it over the board, and snapping or returning it.
#pragma once

#include <glm/vec2.hpp>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class ScrollView;
}

namespace quill {

class Piece;

class DragAndDrop : public platform::Component {
public:
    // Let go nearer than this to its right place (board units), a piece snaps.
    static constexpr float SnapDistance = 30.0f;

    platform::Ref<platform::Object> SelectedPiece;
    // The sorting order the next picked piece gets: each pick is drawn above all earlier ones.
    int orderInLayer = 1;
    platform::Ref<platform::ScrollView> scrollRect;

    // The selected piece lies within SnapDistance of its right position (x and y of where it is, the right
    // position's stored z).
    bool IsRightPosition() const;

protected:
    void OnFrame() override;
    // A pick in progress is dropped back into its slot, so nothing hangs on the board unplaced.
    void OnDisable() override;

private:
    void Pick(glm::vec2 window);
    void Follow(Piece& piece, glm::vec2 window);
    void Release();
    void SetScrolling(bool on);
};

}  // namespace quill
