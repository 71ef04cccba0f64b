// quill_ui_gen: writes the game's UI pictures as PNGs, and optionally a review sheet of all of them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "picture.h"

namespace {

// Replaces an existing file. A failed open leaves the stream in a failed state and the write then
// does nothing, so the single test at the end reports that too.
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

// Returns 2 for a bad command line and 1 for a list that can't be read or resolved or a file that
// can't be written. The whole list is resolved before the first write, so a bad list leaves the
// output directory untouched.
int main(int argc, char** argv) {
    std::filesystem::path listPath, outDir, sheetPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option counts only if a value follows, which ++i consumes. With `--list a.txt --out`,
        // argc is 4: i = 1 takes a.txt, then at i = 3 the test 4 < 4 fails and the usage branch
        // ends the run.
        if (arg == "--list" && i + 1 < argc) {
            listPath = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--sheet" && i + 1 < argc) {
            sheetPath = argv[++i];
        } else {
            std::fprintf(stderr, "usage: quill_ui_gen --list PICTURES.txt --out DIR [--sheet FILE.png]\n");
            return 2;
        }
    }
    if (listPath.empty() || outDir.empty()) {
        std::fprintf(stderr, "quill_ui_gen: --list FILE and --out DIR are required\n");
        return 2;
    }
    std::ifstream listFile(listPath, std::ios::binary);
    if (!listFile) {
        std::fprintf(stderr, "quill_ui_gen: cannot read %s\n", listPath.c_str());
        return 1;
    }
    const std::string listText{std::istreambuf_iterator<char>(listFile), std::istreambuf_iterator<char>()};
    std::string error;
    auto names = quill::ui_gen::ParsePictureList(listText, &error);
    // If parsing failed, this step is skipped and `error` keeps the parser's message, so one check
    // of `specs` handles both failures.
    auto specs = names ? quill::ui_gen::SpecsForList(*names, &error) : std::nullopt;
    if (!specs) {
        std::fprintf(stderr, "quill_ui_gen: %s: %s\n", listPath.c_str(), error.c_str());
        return 1;
    }
    // With an error code this call doesn't throw; a directory that can't be created shows up as a
    // failed write below.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    std::vector<quill::ui_gen::Picture> pictures;
    // Every picture is rendered and kept before any is saved, as the contact sheet needs them all
    // together.
    for (const auto& spec : *specs) pictures.push_back(quill::ui_gen::Render(spec));
    for (const auto& picture : pictures) {
        const auto path = outDir / (picture.name + ".png");
        if (!WriteFile(path, quill::ui_gen::EncodePng(picture))) {
            std::fprintf(stderr, "quill_ui_gen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!sheetPath.empty()) {
        // For a bare name such as sheet.png the parent path is empty; the error code keeps that
        // from throwing, and the sheet lands in the current directory.
        std::filesystem::create_directories(sheetPath.parent_path(), ec);
        // A warm mid-tone, so both light panels and dark outlines show their edges.
        const auto sheet = quill::ui_gen::ContactSheet(pictures, 0x9A8C80);
        if (!WriteFile(sheetPath, quill::ui_gen::EncodePng(sheet))) {
            std::fprintf(stderr, "quill_ui_gen: cannot write %s\n", sheetPath.c_str());
            return 1;
        }
    }
    return 0;
}
