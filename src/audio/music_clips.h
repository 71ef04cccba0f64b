// Where the player's clips come from: audio/<Name>.ogg, a hand-made file in the assets before the
// generated one of the same name.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace quill {

// The file a clip of that name is read from (the generated one when no hand-made one exists).
std::filesystem::path AudioClipPath(std::string_view name);
// Every background track (streamed while it plays) and every effect (decoded whole, but not before it is
// prepared or first played), in enumeration order.
// A missing or unreadable file is logged with its name and left out: that sound stays silent.
std::vector<std::shared_ptr<platform::AudioClip>> LoadBgmClips();
std::vector<std::shared_ptr<platform::AudioClip>> LoadSeClips();

}  // namespace quill
