// JigsawCut: a deterministic cut of a square picture into interlocking pieces with round tabs and blanks.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "painting.h"

namespace quill::puzzle_gen {

class JigsawCut {
public:
    // `columns` x `rows` cells of `cell` pixels; the same seed cuts the same shapes.
    JigsawCut(int columns, int rows, int cell, uint32_t seed);

    // Signed distance in pixels from board point `p` (y down) to the outline of piece `index` (row by row
    // from the top left): negative inside. Neighbours share each tab's circle, so a tab fills its blank.
    float Distance(int index, glm::vec2 p) const;

    // The piece's picture: its cell of `picture` with `margin` pixels around it for the tabs, an outline
    // drawn inside the silhouette and a soft drop shadow.
    Painting CutPiece(const Painting& picture, int index, int margin) const;

private:
    struct Knob {
        glm::vec2 centre;
        float radius;
    };
    // The knob of the edge below (horizontal) or right of (vertical) cell (row, column).
    const Knob& Below(int row, int column) const { return below_[size_t(row * columns_ + column)]; }
    const Knob& Right(int row, int column) const { return right_[size_t(row * columns_ + column)]; }

    int columns_, rows_, cell_;
    std::vector<Knob> below_, right_;
};

}  // namespace quill::puzzle_gen
