// Reading a puzzle's packed pieces.
#include "minigames/puzzle/puzzle_pictures.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "minigames/puzzle/piece_key.h"
#include "platform/log/log.h"
#include "platform/render/texture.h"
#include "platform/scene/resources.h"

namespace quill {

// Turns a puzzle's packed picture and its text table into one sprite per piece. Load fetches the
// preview and the packed picture, passes the table's text to ParseTable, and cuts the sprites from
// the checked rows. The result is all or nothing: one bad row discards the whole table, so pieces
// is either complete or empty, while the preview is kept in both cases.
std::vector<PuzzlePictures::Row> PuzzlePictures::ParseTable(const std::string& text, int pieceCount,
                                                            glm::ivec2 atlasSize, std::string& error) {
    std::vector<Row> rows;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so the number in an error matches the line in the
        // file.
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name;
        Row r{};
        std::string rest;
        // All seven fields must read, and an eighth makes the row invalid.
        if (!(fields >> name >> r.x >> r.y >> r.width >> r.height >> r.offsetX >> r.offsetY) ||
            (fields >> rest)) {
            error = fmt::format("line {}: expected \"piece_N x y width height offsetX offsetY\"", lineNumber);
            return {};
        }
        // Names must run from piece_1 without gaps, because Load numbers the pieces by row
        // position alone.
        const std::string expected = fmt::format("piece_{}", rows.size() + 1);
        if (name != expected) {
            error = fmt::format("line {}: {} where {} was expected", lineNumber, name, expected);
            return {};
        }
        // Touching the edge is allowed: in a picture 1000 wide, x 900 with width 100 passes and x
        // 901 fails.
        if (r.x < 0 || r.y < 0 || r.width <= 0 || r.height <= 0 || r.x + r.width > atlasSize.x ||
            r.y + r.height > atlasSize.y) {
            error = fmt::format("line {}: {} lies outside the {}x{} picture", lineNumber, name, atlasSize.x,
                                atlasSize.y);
            return {};
        }
        rows.push_back(r);
    }
    if (static_cast<int>(rows.size()) != pieceCount) {
        error = fmt::format("{} pieces where {} were expected", rows.size(), pieceCount);
        return {};
    }
    return rows;
}

PuzzlePictures PuzzlePictures::Load(platform::Resources& resources, int pictureId) {
    PuzzlePictures pictures;
    const std::string dir = fmt::format("Images/Puzzle/{}/", pictureId);
    pictures.preview = resources.LoadSprite(dir + "picture");
    std::shared_ptr<platform::Texture> atlas = resources.LoadTexture(dir + "pieces");
    if (!atlas) return pictures;
    const std::filesystem::path tablePath = resources.Find(dir + "pieces", ".txt");
    std::ifstream file(tablePath, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::string error;
    const glm::ivec2 size(atlas->width, atlas->height);
    const std::vector<Row> rows =
        tablePath.empty() ? std::vector<Row>{} : ParseTable(text, PieceKeyCount, size, error);
    // Since PieceKeyCount rows are demanded, an empty result can only mean failure; an unreadable
    // file ends here too, as 0 pieces.
    if (rows.empty()) {
        platform::log::Error("puzzle {}: the pieces' table {}: {}", pictureId,
                             tablePath.empty() ? dir + "pieces.txt" : tablePath.string(),
                             tablePath.empty() ? "missing" : error);
        return pictures;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->name = fmt::format("piece_{}", i + 1);
        sprite->texture = atlas;
        // Pixels become fractions of the picture: x 250 with width 300 in 1000 gives 0.25 to 0.55.
        sprite->uv = glm::vec4(float(r.x) / float(size.x), float(r.y) / float(size.y),
                               float(r.x + r.width) / float(size.x), float(r.y + r.height) / float(size.y));
        sprite->pixelSize = glm::vec2(float(r.width), float(r.height));
        pictures.pieces.push_back({sprite, sprite->pixelSize, glm::vec2(r.offsetX, r.offsetY)});
    }
    return pictures;
}

}  // namespace quill
