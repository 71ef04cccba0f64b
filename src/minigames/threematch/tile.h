// Tile: one cell of the three-match board; it takes the pointer over its collider and tells the board.
#pragma once

#include "platform/physics/collider_pointer_system.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill {

class Board;

class Tile : public platform::Component, public platform::ColliderPointerHandler {
public:
    int xIndex = 0;
    int yIndex = 0;
    platform::Ref<Board> m_board;

    void Init(int x, int y, Board* board);

    // Forwarded only while the board's round is running.
    void OnPointerDownOnCollider() override;
    void OnPointerEnterCollider() override;
    void OnPointerUpOnCollider() override;

private:
    Board* PlayingBoard() const;
};

}  // namespace quill
