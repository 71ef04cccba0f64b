// Standard Base64 (RFC 4648 alphabet, with padding) for texts kept in the settings store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill::base64 {

std::string Encode(std::span<const uint8_t> bytes);

// Strict: the length must be a multiple of four, padding only at the end, no whitespace or other
// characters, and unused bits of the last group zero. Anything else is std::nullopt.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace quill::base64
