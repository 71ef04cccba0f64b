// GardenBGMManager: stored music choices and the garden's start.
#include "audio/garden_bgm_manager.h"

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "platform/log/log.h"

namespace quill {

// Connects the stored music choices with the layers of MusicPlayer: an item key becomes a BgmType,
// and the matching player routine is started on this component. Each layer has its own key in
// PlayerPrefs. Playing and storing are separate steps, so a caller that wants a choice remembered
// must do both. On first run a stored flag decides between replaying the choices and setting up
// the defaults.
MusicPlayer::BgmType GardenBGMManager::ConvertItemKeyToBgmType(Item::ItemKey key) {
    const auto value = static_cast<int32_t>(key);
    if (value >= static_cast<int32_t>(Item::ItemKey::MusicAPromise) &&
        value <= static_cast<int32_t>(Item::ItemKey::MusicRiver_2)) {
        // Both enums list these tracks in the same order, 23 apart: key 26 gives 3, APromise, and
        // key 41 gives 18, River_2. A key inserted into one list alone would shift every track
        // after it.
        return static_cast<MusicPlayer::BgmType>(value - 23);
    }
    return MusicPlayer::BgmType::QuietTime;
}

void GardenBGMManager::Start(platform::Routine (MusicPlayer::*play)(MusicPlayer::BgmType),
                             MusicPlayer::BgmType type) {
    MusicPlayer* player = MusicPlayer::Inst();
    if (!player) {
        platform::log::Error("GardenBGMManager: no MusicPlayer to play {}", platform::EnumName(type));
        return;
    }
    // The member pointer selects the layer, so main and sub music share the check for a missing
    // player.
    StartRoutine((player->*play)(type));
}

void GardenBGMManager::PlayMainBGM(Item::ItemKey key) {
    Start(&MusicPlayer::PlayMainBgm, ConvertItemKeyToBgmType(key));
}

void GardenBGMManager::PlaySubBGM(Item::ItemKey key) {
    Start(&MusicPlayer::PlaySubBgm, ConvertItemKeyToBgmType(key));
}

void GardenBGMManager::PlaySubBGM(MusicPlayer::BgmType type) {
    Start(&MusicPlayer::PlaySubBgm, type);
}

void GardenBGMManager::StopMainBGM() {
    // With no player there is nothing to stop, so this stays silent where playing logs an error.
    if (MusicPlayer* player = MusicPlayer::Inst()) StartRoutine(player->StopMainBGM());
}

void GardenBGMManager::StopSubBGM() {
    if (MusicPlayer* player = MusicPlayer::Inst()) StartRoutine(player->StopSubBGM());
}

std::optional<Item::ItemKey> GardenBGMManager::GetPlayingMainBGMItemKey() {
    return PlayerPrefsUtils::LoadEnumByName<Item::ItemKey>(PlayerPrefsKeys::playingMainBGMKey);
}

std::optional<Item::ItemKey> GardenBGMManager::GetPlayingSubBGMItemKey() {
    return PlayerPrefsUtils::LoadEnumByName<Item::ItemKey>(PlayerPrefsKeys::playingSubBGMKey);
}

void GardenBGMManager::SavePlayingMainBGMItemKey(Item::ItemKey key) {
    PlayerPrefsUtils::SaveEnumByName(PlayerPrefsKeys::playingMainBGMKey, key);
}

void GardenBGMManager::SavePlayingSubBGMItemKey(Item::ItemKey key) {
    PlayerPrefsUtils::SaveEnumByName(PlayerPrefsKeys::playingSubBGMKey, key);
}

void GardenBGMManager::DeletePlayingMainBGMItemKey() {
    PlayerPrefs::DeleteKey(PlayerPrefsKeys::playingMainBGMKey);
}

void GardenBGMManager::DeletePlayingSubBGMItemKey() {
    PlayerPrefs::DeleteKey(PlayerPrefsKeys::playingSubBGMKey);
}

void GardenBGMManager::PlayDefaultMusic() {
    PlayMainBGM(Item::ItemKey::MusicQuietTime);
    // Stored even if no player was there to play it, so a later load still has a choice to start.
    SavePlayingMainBGMItemKey(Item::ItemKey::MusicQuietTime);
    PlaySubBGM(Item::ItemKey::MusicForest_1);
    SavePlayingSubBGMItemKey(Item::ItemKey::MusicForest_1);
}

void GardenBGMManager::PlayCurrentSelectedMainBGM() {
    if (auto key = GetPlayingMainBGMItemKey()) {
        PlayMainBGM(*key);
        // Writes back the key just read, so the stored choice does not change.
        SavePlayingMainBGMItemKey(*key);
    }
}

void GardenBGMManager::PlayCurrentSelectedSubBGM() {
    if (auto key = GetPlayingSubBGMItemKey()) {
        PlaySubBGM(*key);
        SavePlayingSubBGMItemKey(*key);
    }
}

void GardenBGMManager::PlayCurrentBGMs() {
    PlayCurrentSelectedMainBGM();
    PlayCurrentSelectedSubBGM();
}

void GardenBGMManager::OnFirstRun() {
    // The flag marks a new game, not the absence of keys: a player whose choice was deleted does
    // not get the defaults back.
    if (PlayerPrefsUtils::LoadBool(PlayerPrefsKeys::setDefaultMusic, false)) {
        PlayCurrentSelectedMainBGM();
        PlayCurrentSelectedSubBGM();
    } else {
        PlayDefaultMusic();
        PlayerPrefsUtils::SaveBool(PlayerPrefsKeys::setDefaultMusic, true);
    }
}

}  // namespace quill
