// Small files that must survive a kill or a power cut: written whole through a renamed temporary file, or
// appended a line at a time; a damaged one is moved aside under a dated name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quill::platform {

// Writes `bytes` to `<path>.tmp`, syncs it, renames it over `path` and syncs the folder: a reader sees the
// old file or the new one, never a part. False (and `error`) when any step fails; the old file is then
// untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Appends `line` and a newline in one write to a file opened for appending (made if missing), so a kill
// leaves every earlier line whole. With `sync`, the line is on the disk when this returns.
bool AppendLine(const std::filesystem::path& path, std::string_view line, bool sync,
                std::string* error = nullptr);

// The whole file, or nothing when it cannot be read (missing included).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Moves `path` aside as `<path>.corrupt-<nowUnix>` (or `...-<nowUnix>-N` when that exists) and returns the
// new name, or nothing when it could not be moved.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, int64_t nowUnix);

}  // namespace quill::platform
