// Dragging pieces from the strip onto the board.
#include "minigames/puzzle/drag_and_drop.h"

#include <glm/geometric.hpp>

#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/puzzle_manager.h"
#include "minigames/puzzle/scroll_controller.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_node.h"

namespace quill {

// Turns mouse state into the drag of one puzzle piece: a press picks the piece under the pointer,
// the piece follows the pointer each frame, and letting go either completes it or hands it back to
// the strip. SelectedPiece carries the drag from frame to frame, and the strip does not scroll
// while a piece follows the pointer. The snap test compares local positions, so it needs the piece
// to be in the board's frame, which is why following comes before releasing.
bool DragAndDrop::IsRightPosition() const {
    platform::Object* selected = SelectedPiece.Get();
    Piece* piece = selected ? selected->GetComponent<Piece>() : nullptr;
    if (!piece) return false;
    const glm::vec3 at = selected->GetTransform().LocalPosition();
    return glm::distance(glm::vec3(at.x, at.y, 0.0f), piece->GetRightPosition()) < SnapDistance;
}

void DragAndDrop::OnFrame() {
    platform::Input& input = GetWorld().GetInput();
    if (input.GetMouseButtonDown() && !SelectedPiece) Pick(input.MousePosition());
    platform::Object* selected = SelectedPiece.Get();
    if (!selected) {
        // The selected object can be destroyed in mid-drag; dropping the stale reference leaves
        // the next press free to pick.
        SelectedPiece.Reset();
        return;
    }
    Piece* piece = selected->GetComponent<Piece>();
    if (input.GetMouseButton() || input.GetMouseButtonDown()) Follow(*piece, input.MousePosition());
    // A button that is simply no longer held also ends the drag, so a missed release event cannot
    // leave a piece stuck to the pointer. A press and release within one frame picks, follows and
    // releases in this single call.
    if (input.GetMouseButtonUp() || !input.GetMouseButton()) {
        // On the release frame the button may no longer read as held, so the piece is moved once
        // more and the snap test judges the point where the pointer let go.
        Follow(*piece, input.MousePosition());
        Release();
    }
}

void DragAndDrop::OnDisable() {
    // Refs are empty for objects on their way out, so a scene being unloaded moves nothing.
    platform::Object* selected = SelectedPiece.Get();
    Piece* piece = selected ? selected->GetComponent<Piece>() : nullptr;
    ScrollController* strip = ScrollController::TryInst();
    if (piece && strip && !strip->GetObject().IsDestroyed()) strip->SetPieceAsChild(*selected);
    if (piece) piece->Selected = false;
    SelectedPiece.Reset();
    SetScrolling(true);
}

void DragAndDrop::Pick(glm::vec2 window) {
    platform::UiEventSystem* events = platform::UiEventSystem::Current();
    platform::Object* hit = events ? events->Raycast(window) : nullptr;
    if (!hit || !hit->CompareTag(Piece::Tag)) return;
    Piece* piece = hit->GetComponent<Piece>();
    if (!piece || piece->IsCompleted || !piece->Pickable()) return;
    SelectedPiece = hit;
    piece->Selected = true;
    // The first pick gets order 1, the next 2, and so on; a completed piece drops back to 0, below
    // the picked ones.
    piece->SetSortingOrder(orderInLayer);
    orderInLayer += 1;
}

void DragAndDrop::Follow(Piece& piece, glm::vec2 window) {
    if (PuzzleManager* manager = PuzzleManager::TryInst())
        manager->SetPieceAsPieceBoardChild(piece.GetObject());
    SetScrolling(false);
    platform::Object* board = piece.GetObject().Parent();
    auto node = board ? platform::UiNodeOf(*board) : std::nullopt;
    auto local = node ? node->geometry.WindowToLocal(window) : std::nullopt;
    if (!local) return;
    // The converted point is measured from the board's pivot, while a piece's position counts from
    // the centre of the board's rect. A point at (120, 80) with the centre at (100, 100) gives
    // (20, -20).
    piece.GetObject().GetTransform().SetLocalPosition(glm::vec3(*local - node->geometry.rect.Center(), 0.0f));
}

void DragAndDrop::Release() {
    platform::Object* selected = SelectedPiece.Get();
    Piece* piece = selected->GetComponent<Piece>();
    if (IsRightPosition()) {
        platform::Object* wrap = piece->GetParentPieceWrap();
        piece->MakesCompleted(false);
        // A completed piece is refused by Pick and never goes back to the strip, so its slot is
        // removed with the placement.
        if (wrap) platform::Destroy(wrap);
    } else if (ScrollController* strip = ScrollController::TryInst()) {
        strip->SetPieceAsChild(*selected);
    }
    SetScrolling(true);
    piece->Selected = false;
    SelectedPiece.Reset();
}

void DragAndDrop::SetScrolling(bool on) {
    platform::ScrollView* scroll = scrollRect.Get();
    if (!scroll) return;
    scroll->horizontal = on;
    if (!on) scroll->StopMovement();
}

}  // namespace quill
