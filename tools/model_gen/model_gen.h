// Every generated model file by name, and writing them (or hand-made replacements) into a directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quill::model_gen {

struct GeneratedFile {
    std::string name;  // file name inside the models directory
    std::vector<uint8_t> bytes;
};

// All files in a fixed order; the same bytes on every run.
std::vector<GeneratedFile> GenerateModels();

// Writes the files into `dir` (created if missing). A file of the same name in `overrideDir` (if given and
// present) is copied instead of the generated one, so a hand-made model replaces a generated one without
// code changes.
void WriteFiles(const std::vector<GeneratedFile>& files, const std::filesystem::path& dir,
                const std::filesystem::path& overrideDir);

// WriteFiles of every generated model.
void WriteModels(const std::filesystem::path& dir, const std::filesystem::path& overrideDir);

}  // namespace quill::model_gen
