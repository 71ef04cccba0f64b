// Loading the player's clip lists.
#include "audio/music_clips.h"

#include <string>

#include "audio/music_player.h"
#include "build_config.h"

namespace quill {

// Turns enum names into file paths and loads one clip for each value that has a readable file.
// Load walks the enum itself, so a new value with its name is picked up without a change here.
// Failed files leave no gap in the list, so a clip's index need not equal its enum value and clips
// must be looked up by name.
std::filesystem::path AudioClipPath(std::string_view name) {
    const std::string file = std::string(name) + ".ogg";
    std::filesystem::path handMade = std::filesystem::path(QUILL_ASSET_DIR) / "audio" / file;
    std::error_code ec;
    // With the error_code overload a file system error counts as not found instead of throwing.
    if (std::filesystem::exists(handMade, ec)) return handMade;
    return std::filesystem::path(QUILL_GENERATED_ASSET_DIR) / "audio" / file;
}

namespace {

template <platform::NamedEnum Enum>
std::vector<std::shared_ptr<platform::AudioClip>> Load(platform::AudioLoad load) {
    std::vector<std::shared_ptr<platform::AudioClip>> clips;
    for (Enum value : platform::EnumValues<Enum>()) {
        const std::string name(platform::EnumName(value));
        if (auto clip = platform::AudioClip::LoadFile(AudioClipPath(name).string(), name, load)) {
            clips.push_back(std::move(clip));
        }
    }
    return clips;
}

}  // namespace

std::vector<std::shared_ptr<platform::AudioClip>> LoadBgmClips() {
    return Load<MusicPlayer::BgmType>(platform::AudioLoad::Stream);
}

std::vector<std::shared_ptr<platform::AudioClip>> LoadSeClips() {
    return Load<MusicPlayer::SeType>(platform::AudioLoad::Compressed);
}

}  // namespace quill
