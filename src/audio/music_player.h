// MusicPlayer: the one audio player of a run: the main and ambient background layers with their fades, and
// the effect voices. It survives scene loads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/enum/enum_names.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace quill::platform {
class AudioSource;
}

namespace quill {

class MusicPlayer : public platform::Component {
public:
    // Each value names a clip of bgmList; the names are the clips' (and files') names.
    enum class BgmType : int32_t {
        VelmoraCinematicPianoLights = 0,
        TheCutestBunny = 1,
        QuietTime = 2,
        APromise = 3,
        BossaAntigua = 4,
        CalmAndPeaceful = 5,
        Infinitely = 6,
        InspiringDreams = 7,
        OneLove = 8,
        SpringFlowers = 9,
        SunsetLandscape = 10,
        Wanted = 11,
        WarmMemories = 12,
        WhereWillIGo = 13,
        WhitePetals = 14,
        Forest_1 = 15,
        Forest_2 = 16,
        River_1 = 17,
        River_2 = 18,
        ThreeMatchBGM = 19,
    };
    static constexpr int32_t BgmTypeCount = 20;

    // Each value names a clip of seList.
    enum class SeType : int32_t {
        LevelUp = 0,
        Achieved = 1,
        PieceCompleted = 2,
        BuildGarden = 3,
        Love = 4,
        GetItemCarrot = 5,
        PuzzleClear = 6,
        SelectGift = 7,
        GetGift = 8,
        ThreePieceMove = 9,
        ThreePieceMatch = 10,
        ThreePieceScoreDialog = 11,
        ButtonTap = 12,  // a care button is tapped
        Munch = 13,      // each bite of a meal
        Happy = 14,      // the rabbit content after a meal, and now and then while stroked
    };
    static constexpr int32_t SeTypeCount = 15;

    static constexpr float MainBgmVolume = 0.35f;
    static constexpr float SubBgmVolume = 0.15f;
    static constexpr float SeVolume = 0.3f;

    MusicPlayer(std::vector<std::shared_ptr<platform::AudioClip>> bgm,
                std::vector<std::shared_ptr<platform::AudioClip>> se)
        : bgmList(std::move(bgm)), seList(std::move(se)) {}

    // The player of the live world; nullptr before one is created. One per world rather than per process,
    // so tests that make and drop worlds each get their own.
    static MusicPlayer* Inst();

    std::vector<std::shared_ptr<platform::AudioClip>> bgmList;
    std::vector<std::shared_ptr<platform::AudioClip>> seList;
    platform::AudioSource* bgmSource = nullptr;     // the main layer (reserved channel 0)
    platform::AudioSource* sbuBgmSource = nullptr;  // the ambient layer (reserved channel 1)
    std::vector<platform::AudioSource*> seSources;  // one effect voice per clip of seList
    float fadeTime = 0.5f;

    // Timed routines, started by the caller on its own component: the layer fades out and stops (waited
    // for), then the new clip loops from volume 0 up to the layer's level over fadeTime.
    platform::Routine PlayMainBgm(BgmType type);
    platform::Routine PlaySubBgm(BgmType type);
    platform::Routine StopMainBGM();
    platform::Routine StopSubBGM();
    // On the first idle voice at SeVolume; dropped when every voice is busy.
    void PlaySE(SeType type);

protected:
    // Becomes Inst (a second player removes its whole object), adds the voices, survives scene loads.
    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::Routine FadeInBgm(platform::AudioSource* source, BgmType type, float volume);
    platform::Routine FadeOutBgm(platform::AudioSource* source);
    std::shared_ptr<platform::AudioClip> Find(const std::vector<std::shared_ptr<platform::AudioClip>>& list,
                                              std::string_view name);

    bool isInst_ = false;
    std::set<std::string, std::less<>> reportedMissing_;
};

// The clip names.
inline constexpr auto BgmTypeNames = platform::MakeEnumNames<MusicPlayer::BgmType>(
    "VelmoraCinematicPianoLights", "TheCutestBunny", "QuietTime", "APromise", "BossaAntigua",
    "CalmAndPeaceful", "Infinitely", "InspiringDreams", "OneLove", "SpringFlowers", "SunsetLandscape",
    "Wanted", "WarmMemories", "WhereWillIGo", "WhitePetals", "Forest_1", "Forest_2", "River_1", "River_2",
    "ThreeMatchBGM");
constexpr const auto& NamesOf(MusicPlayer::BgmType) {
    return BgmTypeNames;
}
static_assert(BgmTypeNames.size() == MusicPlayer::BgmTypeCount);
inline constexpr auto SeTypeNames = platform::MakeEnumNames<MusicPlayer::SeType>(
    "LevelUp", "Achieved", "PieceCompleted", "BuildGarden", "Love", "GetItemCarrot", "PuzzleClear",
    "SelectGift", "GetGift", "ThreePieceMove", "ThreePieceMatch", "ThreePieceScoreDialog", "ButtonTap",
    "Munch", "Happy");
constexpr const auto& NamesOf(MusicPlayer::SeType) {
    return SeTypeNames;
}
static_assert(SeTypeNames.size() == MusicPlayer::SeTypeCount);

}  // namespace quill
