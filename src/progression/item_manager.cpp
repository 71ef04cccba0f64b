// Owned and worn items in the store; pending rewards paid in the garden.
#include "progression/item_manager.h"

#include <algorithm>
#include <string>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "foundation/scene_type.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "progression/love_point.h"
#include "progression/puzzle_point.h"

namespace quill {

std::vector<Item::ItemKey> ItemManager::GetMyItemKeys() {
    return PlayerPrefsUtils::LoadList<Item::ItemKey>(PlayerPrefsKeys::myItemKeys);
}

void ItemManager::SaveMyItemKeys(const std::vector<Item::ItemKey>& keys) {
    PlayerPrefsUtils::SaveList(PlayerPrefsKeys::myItemKeys, keys);
}

void ItemManager::AddMyItemKey(Item::ItemKey key) {
    std::vector<Item::ItemKey> keys = GetMyItemKeys();
    keys.push_back(key);
    SaveMyItemKeys(keys);
}

void ItemManager::AddDefaultItemKeys() {
    // A stored list that cannot be read is left as it is (its reader logs it): writing the defaults over it
    // would throw away whatever a later version or a repair could still recover.
    if (PlayerPrefs::HasKey(PlayerPrefsKeys::myItemKeys) &&
        !PlayerPrefsUtils::Deserialize<std::vector<Item::ItemKey>>(
            PlayerPrefs::GetString(PlayerPrefsKeys::myItemKeys))) {
        return;
    }
    std::vector<Item::ItemKey> keys = GetMyItemKeys();
    for (Item::ItemKey key : {Item::ItemKey::MusicForest_1, Item::ItemKey::MusicQuietTime}) {
        if (std::ranges::find(keys, key) == keys.end()) keys.push_back(key);
    }
    SaveMyItemKeys(keys);
}

std::shared_ptr<platform::Sprite> ItemManager::GetItemSprite(Item::ItemKey key) const {
    const Item* item = itemDatabase->Find(key);
    if (!item) {
        platform::log::Error("ItemManager: no catalogue entry for {}", platform::EnumName(key));
        return nullptr;
    }
    return item->GetIcon();
}

std::optional<Item::ItemKey> ItemManager::GetWearingBowTieKey() {
    return PlayerPrefsUtils::LoadEnumByName<Item::ItemKey>(PlayerPrefsKeys::wearingBowTieKey);
}

std::optional<Item::ItemKey> ItemManager::GetWearingRingKey() {
    return PlayerPrefsUtils::LoadEnumByName<Item::ItemKey>(PlayerPrefsKeys::wearingRingKey);
}

void ItemManager::SaveWearingBowTieKey(std::optional<Item::ItemKey> key) {
    PlayerPrefsUtils::SaveEnumByName(PlayerPrefsKeys::wearingBowTieKey, key);
}

void ItemManager::SaveWearingRingKey(std::optional<Item::ItemKey> key) {
    PlayerPrefsUtils::SaveEnumByName(PlayerPrefsKeys::wearingRingKey, key);
}

void ItemManager::ProvideHeartItem(int amount) {
    shouldProvideHeart = true;
    amountOfProvidedHeart += amount;
}

void ItemManager::ProvidePuzzlePiece(int amount) {
    shouldProvidePuzzlePiece = true;
    amountOfProvidedPuzzlePiece += amount;
}

void ItemManager::OnFirstRun() {
    GetObject().Manager().sceneLoaded.Add(*this,
                                          [this](const std::string& name) { ReceiveSceneLoaded(name); });
}

void ItemManager::ReceiveSceneLoaded(const std::string& sceneName) {
    if (sceneName != platform::EnumName(SceneType::Garden)) return;
    if (shouldProvideHeart) {
        shouldProvideHeart = false;
        StartRoutine(PayHeartLater());
    }
    if (shouldProvidePuzzlePiece) {
        shouldProvidePuzzlePiece = false;
        StartRoutine(PayPuzzlePieceLater());
    }
}

// The amount is read when paid, so rewards parked during the wait join this payment. A garden left within
// the wait keeps the reward parked for the next one.
platform::Routine ItemManager::PayHeartLater() {
    co_await platform::Wait::Seconds(ProvideDelay);
    LovePoint* lovePoint = LovePoint::TryInst();
    if (!lovePoint) {
        shouldProvideHeart = amountOfProvidedHeart > 0;
        co_return;
    }
    const int amount = amountOfProvidedHeart;
    amountOfProvidedHeart = 0;
    // What was parked during the wait is in this payment: nothing is left for the next garden.
    shouldProvideHeart = false;
    lovePoint->IncreaseLovePointNum(amount);
}

platform::Routine ItemManager::PayPuzzlePieceLater() {
    co_await platform::Wait::Seconds(ProvideDelay);
    const int amount = amountOfProvidedPuzzlePiece;
    amountOfProvidedPuzzlePiece = 0;
    shouldProvidePuzzlePiece = false;
    ProvidePuzzlePoint(amount);
}

}  // namespace quill
