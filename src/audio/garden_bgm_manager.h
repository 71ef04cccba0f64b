// GardenBGMManager: the garden's music: the player's chosen song and nature sound, their stored keys, and
// the default tracks of a new game.
#pragma once

#include <optional>

#include "audio/music_player.h"
#include "platform/scene/singleton_component.h"
#include "progression/item.h"

namespace quill {

class GardenBGMManager : public platform::SingletonComponent<GardenBGMManager> {
public:
    // Songs and nature sounds (keys 26..41) map to key - 23; every other key to QuietTime.
    static MusicPlayer::BgmType ConvertItemKeyToBgmType(Item::ItemKey key);

    // These start the player's routines on this component: a garden that unloads cuts them off.
    void PlayMainBGM(Item::ItemKey key);
    void PlaySubBGM(Item::ItemKey key);
    void PlaySubBGM(MusicPlayer::BgmType type);
    void StopMainBGM();
    void StopSubBGM();

    // The stored choice: none when absent, empty, or not a key name (that one is logged).
    static std::optional<Item::ItemKey> GetPlayingMainBGMItemKey();
    static std::optional<Item::ItemKey> GetPlayingSubBGMItemKey();
    static void SavePlayingMainBGMItemKey(Item::ItemKey key);
    static void SavePlayingSubBGMItemKey(Item::ItemKey key);
    static void DeletePlayingMainBGMItemKey();
    static void DeletePlayingSubBGMItemKey();

    // QuietTime and Forest_1, played and stored.
    void PlayDefaultMusic();
    // A stored choice is played and stored again; without one the layer keeps whatever it plays.
    void PlayCurrentSelectedMainBGM();
    void PlayCurrentSelectedSubBGM();
    void PlayCurrentBGMs();

protected:
    // Each garden load: the stored choices, or the defaults the first time.
    void OnFirstRun() override;

private:
    void Start(platform::Routine (MusicPlayer::*play)(MusicPlayer::BgmType), MusicPlayer::BgmType type);
};

}  // namespace quill
