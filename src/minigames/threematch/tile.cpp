// Tile: pointer press, enter and release handed to the board.
#include "minigames/threematch/tile.h"

#include "minigames/threematch/board.h"

namespace quill {

// Passes pointer presses, enters and releases on one cell to the board given in Init(), and drops
// them while no round is being played.
void Tile::Init(int x, int y, Board* board) {
    xIndex = x;
    yIndex = y;
    m_board = board;
}

// Null both when the board is gone and when no round runs, so each handler needs one check.
Board* Tile::PlayingBoard() const {
    Board* board = m_board.Get();
    return board && board->IsPlayingGame ? board : nullptr;
}

void Tile::OnPointerDownOnCollider() {
    if (Board* board = PlayingBoard()) board->ClickTile(this);
}

void Tile::OnPointerEnterCollider() {
    if (Board* board = PlayingBoard()) board->DragToTile(this);
}

void Tile::OnPointerUpOnCollider() {
    if (Board* board = PlayingBoard()) board->ReleaseTile();
}

}  // namespace quill
