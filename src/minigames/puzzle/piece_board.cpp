// The board's pieces and the content's clear effect.
#include "minigames/puzzle/piece_board.h"

#include "minigames/puzzle/piece.h"
#include "platform/scene/object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/ui_node.h"

namespace quill {

// Keeps the list of a puzzle's pieces and moves UI objects between parents without a visible jump.
// InitializePieces must run before the list is asked for, because GetAllPieces reads the stored
// references and not the current children; a piece that has moved to the strip is therefore still
// found. The content passes requests on to its board and, without one, returns an empty list or
// does nothing.
void SetUiParentKeepingPlace(platform::Object& child, platform::Object& parent) {
    if (child.Parent() == &parent) return;
    // Both geometries are read before the re-parenting, which changes the frame the child's
    // position is measured in.
    auto from = platform::UiNodeOf(child);
    auto to = platform::UiNodeOf(parent);
    child.SetParent(&parent, false);
    // Without geometry on either side the child has still changed parent, but its position is not
    // converted.
    if (!from || !to) return;
    const glm::vec2 window = from->geometry.LocalToWindow(glm::vec2(0.0f));
    auto local = to->geometry.WindowToLocal(window);
    if (!local) return;
    // The child's rect is centred on the parent's pivot (centre anchors), so its frame's origin sits there.
    platform::Transform& t = child.GetTransform();
    t.SetLocalPosition(glm::vec3(*local - to->geometry.rect.Center(), t.LocalPosition().z));
}

void PieceBoard::InitializePieces() {
    pieces.clear();
    for (const auto& child : GetObject().Children()) {
        if (child->IsDestroyed()) continue;
        if (auto* piece = child->GetComponent<Piece>()) piece->SetRightPosition();
        // A child without a Piece component is listed too, only with no right position recorded.
        pieces.emplace_back(child.get());
    }
}

std::vector<platform::Object*> PieceBoard::GetAllPieces() const {
    std::vector<platform::Object*> alive;
    for (const auto& ref : pieces) {
        if (platform::Object* o = ref.Get()) alive.push_back(o);
    }
    return alive;
}

void PieceBoard::SetPieceAsChild(platform::Object& piece) {
    SetUiParentKeepingPlace(piece, GetObject());
}

std::vector<platform::Object*> PuzzleContent::GetAllPieces() const {
    PieceBoard* board = pieceBoard.Get();
    return board ? board->GetAllPieces() : std::vector<platform::Object*>{};
}

void PuzzleContent::SetPieceAsChild(platform::Object& piece) {
    if (PieceBoard* board = pieceBoard.Get()) board->SetPieceAsChild(piece);
}

void PuzzleContent::ExcuteClearEffect() {
    platform::DoPunchScale(GetObject().GetTransform(), glm::vec3(ClearPunch), ClearPunchSeconds, 10, 1.0f)
        .SetTarget(this);
}

}  // namespace quill
