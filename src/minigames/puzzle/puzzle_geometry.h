// The puzzle's board geometry, shared by the game and the generator that cuts the pictures into pieces.
#pragma once

namespace quill::puzzle_geometry {

inline constexpr int Columns = 4;
inline constexpr int Rows = 4;
// Board and pieces in canvas units; a generated picture has one pixel per unit.
inline constexpr int BoardSize = 840;
inline constexpr int CellSize = BoardSize / Columns;
// A piece's picture: its cell with room on every side for tabs, outline and shadow.
inline constexpr int PieceMargin = 72;
// The pieces of a picture are cropped and packed into one picture this wide (Images/Puzzle/<id>/pieces).
inline constexpr int PieceAtlasWidth = 1000;
inline constexpr int PiecePictureSize = CellSize + 2 * PieceMargin;
// The pictures the puzzle templates show: Images/Puzzle/<id>/picture (the preview, half size), pieces and
// pieces.txt.
inline constexpr int PictureCount = 8;

// The centre of the cell of piece_n (n - 1 = index, row by row from the top left), from the board's centre,
// y up.
inline constexpr float CellCentreX(int index) {
    return (static_cast<float>(index % Columns) + 0.5f) * CellSize - BoardSize * 0.5f;
}
inline constexpr float CellCentreY(int index) {
    return BoardSize * 0.5f - (static_cast<float>(index / Columns) + 0.5f) * CellSize;
}

}  // namespace quill::puzzle_geometry
