// Cropping and shelf-packing the pieces.
#include "piece_atlas.h"

#include <algorithm>
#include <cstdio>

namespace quill::puzzle_gen {
namespace {

// Trims each piece picture to what shows and sets the crops side by side in rows, starting a new
// row when the next one no longer fits. PackPieces places all the crops before it copies any
// pixel, because the picture's height is known only once the last row is closed. An entry keeps
// both the crop's place in the atlas and its offset from the piece's centre, so the trimmed
// picture can be put back where it was.
struct Box {
    int x0, y0, x1, y1;  // inclusive-exclusive
};

Box VisibleBox(const Painting& p) {
    // Starts inside out, so the first visible pixel sets all four sides.
    Box box{p.Width(), p.Height(), 0, 0};
    for (int y = 0; y < p.Height(); ++y) {
        for (int x = 0; x < p.Width(); ++x) {
            // Alpha that Rgba8 would round to 0 counts as clear; the soft shadow above that
            // belongs to the crop.
            if (p.At(x, y).a * 255.0f < 0.5f) continue;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1);
            box.y1 = std::max(box.y1, y + 1);
        }
    }
    // One clear pixel around, so filtering at the crop's edge blends into nothing.
    box.x0 = std::max(0, box.x0 - 1);
    box.y0 = std::max(0, box.y0 - 1);
    box.x1 = std::min(p.Width(), box.x1 + 1);
    box.y1 = std::min(p.Height(), box.y1 + 1);
    return box;
}

// The renderer sends a side that is a power of two up one texel longer, through a padded copy: the atlas's
// sides are kept off them.
int OffPowerOfTwo(int n) {
    // A power of two has a single bit set, and n - 1 shares no bit with it: 1024 becomes 1026,
    // 1000 stays.
    return n > 0 && (n & (n - 1)) == 0 ? n + 2 : n;
}

}  // namespace

PieceAtlas PackPieces(const std::vector<Painting>& pieces, int width) {
    PieceAtlas atlas;
    std::vector<Box> boxes;
    int x = 0, y = 0, rowHeight = 0;
    for (const Painting& piece : pieces) {
        const Box b = VisibleBox(piece);
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        AtlasEntry e;
        e.x = x;
        e.y = y;
        e.width = w;
        e.height = h;
        // In a piece 100 pixels square, a crop from 10 to 70 on both axes has its centre at 40,
        // which gives offsets of -10 and +10: y is turned to run up.
        e.offsetX = (float(b.x0) + float(w) * 0.5f) - float(piece.Width()) * 0.5f;
        e.offsetY = float(piece.Height()) * 0.5f - (float(b.y0) + float(h) * 0.5f);
        atlas.entries.push_back(e);
        boxes.push_back(b);
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    atlas.picture = Painting(OffPowerOfTwo(width), OffPowerOfTwo(y + rowHeight));
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Box& b = boxes[i];
        const AtlasEntry& e = atlas.entries[i];
        for (int py = 0; py < e.height; ++py) {
            for (int px = 0; px < e.width; ++px)
                atlas.picture.Set(e.x + px, e.y + py, pieces[i].At(b.x0 + px, b.y0 + py));
        }
    }
    return atlas;
}

std::string DescribeAtlas(const PieceAtlas& atlas) {
    std::string text =
        "# piece x y width height offsetX offsetY: atlas pixels from the top left; the offset of the crop's "
        "centre from the piece's centre, in pixels with y up\n";
    char line[128];
    for (size_t i = 0; i < atlas.entries.size(); ++i) {
        const AtlasEntry& e = atlas.entries[i];
        // Piece numbers start at 1, indices at 0. One decimal loses nothing, as the offsets are
        // multiples of a half.
        std::snprintf(line, sizeof line, "piece_%zu %d %d %d %d %.1f %.1f\n", i + 1, e.x, e.y, e.width,
                      e.height, double(e.offsetX), double(e.offsetY));
        text += line;
    }
    return text;
}

Painting HalfSize(const Painting& picture) {
    Painting half(picture.Width() / 2, picture.Height() / 2);
    for (int y = 0; y < half.Height(); ++y) {
        for (int x = 0; x < half.Width(); ++x) {
            glm::vec4 sum(0.0f);
            float alpha = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // k walks the block of 2 by 2 source pixels; an odd last row or column is left
                // out.
                const glm::vec4 c = picture.At(2 * x + k % 2, 2 * y + k / 2);
                sum += glm::vec4(glm::vec3(c) * c.a, 0.0f);
                alpha += c.a;
            }
            // One opaque red pixel and three clear ones give pure red at alpha 0.25, not a
            // darkened red. Four clear ones would divide by zero, hence the black.
            const glm::vec3 rgb = alpha > 0.0f ? glm::vec3(sum) / alpha : glm::vec3(0.0f);
            half.Set(x, y, glm::vec4(rgb, alpha / 4.0f));
        }
    }
    return half;
}

}  // namespace quill::puzzle_gen
