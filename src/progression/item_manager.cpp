// Worn keys in the store.
#include "progression/item_manager.h"

#include <string>

#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"

namespace quill {

// Reads and writes the worn bow tie and ring, each under its own preferences key, by name and not
// by number. The component caches nothing, so each getter goes back to the store.
std::optional<Item::ItemKey> ItemManager::GetWearingBowTieKey() {
    return PlayerPrefsUtils::LoadEnumByName<Item::ItemKey>(PlayerPrefsKeys::wearingBowTieKey);
}
std::optional<Item::ItemKey> ItemManager::GetWearingRingKey() {
    return PlayerPrefsUtils::LoadEnumByName<Item::ItemKey>(PlayerPrefsKeys::wearingRingKey);
}
// The kind of item is not checked here; callers pass a bow tie key or none.
void ItemManager::SaveWearingBowTieKey(std::optional<Item::ItemKey> key) {
    PlayerPrefsUtils::SaveEnumByName(PlayerPrefsKeys::wearingBowTieKey, key);
}
void ItemManager::SaveWearingRingKey(std::optional<Item::ItemKey> key) {
    PlayerPrefsUtils::SaveEnumByName(PlayerPrefsKeys::wearingRingKey, key);
}

}  // namespace quill
