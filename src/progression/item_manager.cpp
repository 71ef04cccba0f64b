// Worn keys in the store.
#include "progression/item_manager.h"

#include <string>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "platform/log/log.h"

namespace quill {
namespace {

std::optional<Item::ItemKey> ReadWorn(const char* key) {
    const std::string text = PlayerPrefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    std::optional<Item::ItemKey> parsed = ItemKeyNames.Parse(text, true);
    if (!parsed) platform::log::Debug("Requested value '{}' was not found in Item.ItemKey ({})", text, key);
    return parsed;
}

void SaveWorn(const char* key, std::optional<Item::ItemKey> item) {
    PlayerPrefs::SetString(key, item ? std::string(platform::EnumName(*item)) : std::string());
}

}  // namespace

std::optional<Item::ItemKey> ItemManager::GetWearingBowTieKey() {
    return ReadWorn(PlayerPrefsKeys::wearingBowTieKey);
}
std::optional<Item::ItemKey> ItemManager::GetWearingRingKey() {
    return ReadWorn(PlayerPrefsKeys::wearingRingKey);
}
void ItemManager::SaveWearingBowTieKey(std::optional<Item::ItemKey> key) {
    SaveWorn(PlayerPrefsKeys::wearingBowTieKey, key);
}
void ItemManager::SaveWearingRingKey(std::optional<Item::ItemKey> key) {
    SaveWorn(PlayerPrefsKeys::wearingRingKey, key);
}

}  // namespace quill
