// Serialisation of an in-memory asset to binary glTF (.glb).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "model_gen/asset.h"

namespace quill::model_gen {

// The whole file as bytes: one buffer, every material and image kept even when no mesh uses it.
std::vector<uint8_t> WriteGlb(const Asset& asset);

// Writes bytes to a file, replacing it; throws on failure.
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace quill::model_gen
