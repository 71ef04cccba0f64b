// quill_model_gen: writes the game's generated models (or, with --preview, pictures of them).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "model_gen/model_gen.h"
#include "model_gen/preview_sheets.h"

// Turns the command line into paths and runs up to two jobs: writing the model files, then drawing
// preview pictures. The whole line is parsed before work starts, so a bad argument leaves nothing
// half written. Exit status 2 means the arguments were wrong, 1 that a job threw, and 0 success.
int main(int argc, char** argv) {
    std::filesystem::path out, overrides, preview;
    std::string clip;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking a value also steps the loop past it. The throw must
        // happen inside the try below, which turns a missing value into exit status 2.
        auto value = [&]() -> std::filesystem::path {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        try {
            if (arg == "--out") {
                out = value();
            } else if (arg == "--override-dir") {
                overrides = value();
            } else if (arg == "--preview") {
                preview = value();
            } else if (arg == "--clip") {
                clip = value().string();
            } else {
                std::fprintf(
                    stderr,
                    "usage: quill_model_gen --out DIR [--override-dir DIR] [--preview DIR [--clip NAME]]\n");
                return 2;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "quill_model_gen: %s\n", e.what());
            return 2;
        }
    }
    if (out.empty() && preview.empty()) {
        std::fprintf(stderr,
                     "usage: quill_model_gen --out DIR [--override-dir DIR] [--preview DIR [--clip NAME]]\n");
        return 2;
    }
    try {
        if (!out.empty()) quill::model_gen::WriteModels(out, overrides);
        if (!preview.empty() && clip.empty()) quill::model_gen::WritePreviews(preview);
        // The clip name selects between the two preview calls, so it has an effect only together
        // with a preview directory.
        if (!preview.empty() && !clip.empty()) quill::model_gen::WriteClipPreview(preview, clip);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quill_model_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
