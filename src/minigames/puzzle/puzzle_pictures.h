// PuzzlePictures: one puzzle's generated pictures: the board's faint preview, and each piece's picture cut
// from the packed pieces by the table beside them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace quill::platform {
class Resources;
struct Sprite;
}  // namespace quill::platform

namespace quill {

struct PuzzlePictures {
    struct PiecePicture {
        std::shared_ptr<platform::Sprite> sprite;
        glm::vec2 size{0.0f};    // units (one per pixel)
        glm::vec2 offset{0.0f};  // of its centre from the piece's centre, y up
    };

    std::shared_ptr<platform::Sprite> preview;  // may be null
    std::vector<PiecePicture> pieces;           // piece_1 .. piece_16, or empty when the pieces are missing

    // Images/Puzzle/<pictureId>/picture, pieces and pieces.txt. A missing or malformed table logs one error
    // and gives no pieces (the board then shows plain ones).
    static PuzzlePictures Load(platform::Resources& resources, int pictureId);

    // The table's rows, for `pieceCount` pieces in a picture of `atlasSize`; empty with `error` set when a
    // row is missing, out of order, or outside the picture.
    struct Row {
        int x, y, width, height;
        float offsetX, offsetY;
    };
    static std::vector<Row> ParseTable(const std::string& text, int pieceCount, glm::ivec2 atlasSize,
                                       std::string& error);
};

}  // namespace quill
