// quill_puzzle_gen: paints the puzzle pictures and cuts each into its 16 pieces: under DIR/<id>/ the board's
// faint preview (picture.png, half size), the pieces packed in one picture (pieces.png) and where each went
// (pieces.txt).
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include <fstream>
#include <vector>

#include "jigsaw_cut.h"
#include "minigames/puzzle/puzzle_geometry.h"
#include "model_gen/glb_writer.h"
#include "model_gen/png_encoder.h"
#include "piece_atlas.h"
#include "puzzle_scenes.h"

namespace {

namespace geo = quill::puzzle_geometry;

// Makes one picture at a time, and an exception ends the whole run. The full-size painting comes
// first: its halved copy is saved as the preview, while the pieces are cut from the full-size one,
// packed together and written beside it. Save turns a canvas into 8-bit pixels, names the image
// after the file without its extension and writes it as PNG. The exit code is 2 for bad arguments
// and 1 for an exception.
void Save(const std::filesystem::path& path, const quill::puzzle_gen::Painting& painting) {
    quill::model_gen::Image image;
    image.name = path.stem().string();
    image.width = painting.Width();
    image.height = painting.Height();
    image.rgba = painting.Rgba8();
    quill::model_gen::WriteFileBytes(path, quill::model_gen::EncodePng(image));
}

}  // namespace

int main(int argc, char** argv) {
    // PaintScene wraps its id at SceneCount, so unequal counts would repeat a scene or leave one
    // out.
    static_assert(quill::puzzle_gen::SceneCount == geo::PictureCount);
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An --out at the very end, with no value after it, fails this test and gets the usage
        // message.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: quill_puzzle_gen --out DIR\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "quill_puzzle_gen: --out DIR is required\n");
        return 2;
    }
    try {
        for (int id = 0; id < geo::PictureCount; ++id) {
            const auto dir = out / std::to_string(id);
            std::filesystem::create_directories(dir);
            const quill::puzzle_gen::Painting picture = quill::puzzle_gen::PaintScene(id, geo::BoardSize);
            Save(dir / "picture.png", quill::puzzle_gen::HalfSize(picture));
            const quill::puzzle_gen::JigsawCut cut(geo::Columns, geo::Rows, geo::CellSize, uint32_t(id));
            std::vector<quill::puzzle_gen::Painting> pieces;
            // The text file numbers pieces by their place in this list, so they must be added in
            // index order.
            for (int n = 0; n < geo::Columns * geo::Rows; ++n)
                pieces.push_back(cut.CutPiece(picture, n, geo::PieceMargin));
            const quill::puzzle_gen::PieceAtlas atlas =
                quill::puzzle_gen::PackPieces(pieces, geo::PieceAtlasWidth);
            Save(dir / "pieces.png", atlas.picture);
            // Binary mode keeps the line ends alike on every platform.
            std::ofstream(dir / "pieces.txt", std::ios::binary | std::ios::trunc)
                << quill::puzzle_gen::DescribeAtlas(atlas);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quill_puzzle_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
