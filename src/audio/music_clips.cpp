// Loading the player's clip lists.
#include "audio/music_clips.h"

#include <string>

#include "audio/music_player.h"
#include "build_config.h"

namespace quill {

std::filesystem::path AudioClipPath(std::string_view name) {
    const std::string file = std::string(name) + ".ogg";
    std::filesystem::path handMade = std::filesystem::path(QUILL_ASSET_DIR) / "audio" / file;
    std::error_code ec;
    if (std::filesystem::exists(handMade, ec)) return handMade;
    return std::filesystem::path(QUILL_GENERATED_ASSET_DIR) / "audio" / file;
}

namespace {

template <typename Enum, typename NameOf>
std::vector<std::shared_ptr<platform::AudioClip>> Load(int32_t count, NameOf nameOf,
                                                       platform::AudioLoad load) {
    std::vector<std::shared_ptr<platform::AudioClip>> clips;
    for (int32_t i = 0; i < count; ++i) {
        const std::string name(nameOf(static_cast<Enum>(i)));
        if (auto clip = platform::AudioClip::LoadFile(AudioClipPath(name).string(), name, load)) {
            clips.push_back(std::move(clip));
        }
    }
    return clips;
}

}  // namespace

std::vector<std::shared_ptr<platform::AudioClip>> LoadBgmClips() {
    return Load<MusicPlayer::BgmType>(MusicPlayer::BgmTypeCount, BgmTypeName, platform::AudioLoad::Stream);
}

std::vector<std::shared_ptr<platform::AudioClip>> LoadSeClips() {
    return Load<MusicPlayer::SeType>(MusicPlayer::SeTypeCount, SeTypeName, platform::AudioLoad::Decode);
}

}  // namespace quill
