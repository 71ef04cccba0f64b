// Assembles the generated files and writes them out.
#include "model_gen/model_gen.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "model_gen/flight_objects.h"
#include "model_gen/garden_objects.h"
#include "model_gen/gift_boxes.h"
#include "model_gen/glb_writer.h"
#include "model_gen/pattern_textures.h"
#include "model_gen/png_encoder.h"
#include "model_gen/props.h"
#include "model_gen/rabbit_model.h"

namespace quill::model_gen {

// Builds each model and picture in memory, encodes it as GLB or PNG bytes and pairs the result
// with a file name, then puts the list on disk. WriteModels joins the two halves: the complete
// list from GenerateModels goes to WriteFiles, which decides file by file whether a replacement
// from the override directory takes the generated bytes' place. The file name is the only link
// between a generated file and its replacement.
std::vector<GeneratedFile> GenerateModels() {
    std::vector<GeneratedFile> files;
    files.push_back({"rabbit.glb", WriteGlb(BuildRabbit())});
    files.push_back({"bow_tie.glb", WriteGlb(BuildBowTie())});
    files.push_back({"ring.glb", WriteGlb(BuildRing())});
    files.push_back({"carrot.glb", WriteGlb(BuildCarrots())});
    for (const auto& [name, asset] : BuildFieldItems()) files.push_back({name, WriteGlb(asset)});
    files.push_back({"golden_mushroom.glb", WriteGlb(BuildGoldenMushroom())});
    files.push_back({"dust_heap.glb", WriteGlb(BuildDustHeap())});
    files.push_back({"heart.glb", WriteGlb(BuildHeart())});
    files.push_back({"garden_objects.glb", WriteGlb(BuildGardenObjects())});
    for (const auto& [name, asset] : BuildGiftBoxes()) files.push_back({name, WriteGlb(asset)});
    for (const auto& [name, asset] : BuildFlightObjects()) files.push_back({name, WriteGlb(asset)});
    files.push_back({"pick_sparkle.png", EncodePng(PickSparkle(128))});
    files.push_back({"carrot_crumb.png", EncodePng(CarrotCrumb(32))});
    files.push_back({"gift_burst.png", EncodePng(GiftBurst(64))});
    return files;
}

void WriteFiles(const std::vector<GeneratedFile>& files, const std::filesystem::path& dir,
                const std::filesystem::path& overrideDir) {
    std::filesystem::create_directories(dir);
    for (const auto& file : files) {
        // An empty overrideDir must give an empty path here: joined with the name it would become
        // a relative path and pick up files from the working directory.
        const std::filesystem::path replacement =
            overrideDir.empty() ? std::filesystem::path() : overrideDir / file.name;
        if (!replacement.empty() && std::filesystem::is_regular_file(replacement)) {
            std::ifstream in(replacement, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>()};
            // A replacement that cannot be opened has failbit set without eofbit, so this throws
            // before an empty file is written. Files from earlier rounds of the loop stay written.
            if (!in.good() && !in.eof()) throw std::runtime_error("could not read " + replacement.string());
            WriteFileBytes(dir / file.name, bytes);
        } else {
            WriteFileBytes(dir / file.name, file.bytes);
        }
    }
}

// The whole list is built before WriteFiles starts, so an exception while generating leaves the
// directory untouched.
void WriteModels(const std::filesystem::path& dir, const std::filesystem::path& overrideDir) {
    WriteFiles(GenerateModels(), dir, overrideDir);
}

}  // namespace quill::model_gen
