// Finding a piece in the strip and its place on the board, in window pixels.
#include "minigames/puzzle/piece_drag_guide.h"

#include <algorithm>

#include <fmt/format.h>

#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/piece_board.h"
#include "minigames/puzzle/puzzle_manager.h"
#include "minigames/puzzle/scroll_controller.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_node.h"

namespace quill {

// Works out the one drag that brings a numbered piece nearer to its place: a scroll of the strip
// while the piece is out of comfortable view, otherwise the drag from the piece to its spot on the
// board. The last field of the result tells them apart, false for a scroll and true for the piece
// itself. A piece far along the strip takes several calls, each reading the positions afresh. When
// no drag is possible, the reason goes into why and nothing is returned.
std::optional<platform::ScriptDrag> PieceDragGuide::NextDrag(int number, std::string& why) {
    PuzzleManager* manager = PuzzleManager::TryInst();
    PuzzleContent* content = manager ? manager->puzzleContent.Get() : nullptr;
    PieceBoard* board = content ? content->pieceBoard.Get() : nullptr;
    if (!board) {
        why = "no puzzle is on screen";
        return std::nullopt;
    }
    const std::string name = fmt::format("piece_{}", number);
    Piece* piece = nullptr;
    for (platform::Object* o : board->GetAllPieces()) {
        if (o->Name() == name) piece = o->GetComponent<Piece>();
    }
    if (!piece) {
        // Numbers 1 to 16 name real pieces, so a missing one was not obtained; 20 gives "there is
        // no piece_20".
        why =
            number >= 1 && number <= PieceKeyCount ? name + " has not been obtained" : "there is no " + name;
        return std::nullopt;
    }
    if (piece->IsCompleted) {
        why = name + " is already in place";
        return std::nullopt;
    }
    auto pieceNode = platform::UiNodeOf(piece->GetObject());
    auto boardNode = platform::UiNodeOf(board->GetObject());
    if (!pieceNode || !boardNode) {
        why = name + " is not on screen";
        return std::nullopt;
    }
    const glm::vec2 at = pieceNode->geometry.WindowCenter();
    const glm::vec3 right = piece->GetRightPosition();
    // The right position is an offset from the centre of the board's rect, so the centre is added
    // before converting to window pixels.
    const glm::vec2 place =
        boardNode->geometry.LocalToWindow(boardNode->geometry.rect.Center() + glm::vec2(right.x, right.y));

    // In the strip: scroll until the piece's slot is well inside the view.
    ScrollController* strip = manager->scrollController.Get();
    platform::Object* view = strip ? strip->GetObject().Parent() : nullptr;
    auto viewRect = view ? view->GetComponent<platform::RectTransform>() : nullptr;
    if (viewRect && piece->GetObject().Parent() != &board->GetObject()) {
        const platform::UiRect visible = viewRect->WindowRect();
        // The quarter-width cap keeps at least the middle half of the view acceptable however wide
        // the piece is. A 960 pixel view and a 200 pixel piece give min(240, 80) = 80.
        const float margin =
            std::min(visible.Size().x * 0.25f, pieceNode->geometry.WindowBounds().Size().x * 0.4f);
        if (at.x < visible.min.x + margin || at.x > visible.max.x - margin) {
            // Pressed above the pieces' pick boxes, where the press goes to the strip.
            const glm::vec2 centre(visible.Center().x, visible.min.y + visible.Size().y * 0.08f);
            const float reach = visible.Size().x * 0.4f;
            // One scroll covers at most 40 percent of the view, split evenly about its centre so
            // both ends stay inside. In a view from 0 to 960, a piece at 1500 asks for -1020, is
            // limited to -384, and the drag runs from 672 to 288.
            const float shift = std::clamp(centre.x - at.x, -reach, reach);
            return platform::ScriptDrag{centre - glm::vec2(shift * 0.5f, 0.0f),
                                        centre + glm::vec2(shift * 0.5f, 0.0f), false};
        }
    }
    return platform::ScriptDrag{at, place, true};
}

}  // namespace quill
