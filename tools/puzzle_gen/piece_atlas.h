// PieceAtlas: a puzzle's 16 cut pieces cropped to what they cover and packed into one picture (one texture
// instead of sixteen mostly clear ones), with where each piece went.
#pragma once

#include <string>
#include <vector>

#include "painting.h"

namespace quill::puzzle_gen {

struct AtlasEntry {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, top-left origin
    // Where the crop's centre lies from the centre of the uncropped piece picture, in pixels with y up.
    float offsetX = 0.0f, offsetY = 0.0f;
};

struct PieceAtlas {
    Painting picture{1, 1};
    std::vector<AtlasEntry> entries;
};

// Crops each piece to its visible pixels (with a clear pixel of border for filtering) and packs them in rows
// `width` wide; the height is what they need. Neither side is a power of two.
PieceAtlas PackPieces(const std::vector<Painting>& pieces, int width);

// One line a piece: "piece_<n> x y width height offsetX offsetY", after a comment line naming the fields.
std::string DescribeAtlas(const PieceAtlas& atlas);

// Half the size, each pixel the mean of four (straight alpha weighted by coverage).
Painting HalfSize(const Painting& picture);

}  // namespace quill::puzzle_gen
