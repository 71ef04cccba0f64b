// Which butterflies and birds fly: owned ones, less those the player switched off.
#include "collection/flight/flight_object_manager.h"

#include <algorithm>

#include "collection/flight/flight_object.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "platform/scene/object.h"
#include "progression/item_manager.h"

namespace quill {

void FlightObjectManager::OnFirstRun() {
    CollectFlightObjects();
    UpdateFlightObjectsActiveStatus();
}

void FlightObjectManager::CollectFlightObjects() {
    flightObjects.clear();
    for (const auto& child : GetObject().Children()) {
        if (auto* flightObject = child->GetComponent<FlightObject>())
            flightObjects.emplace_back(flightObject);
    }
    collected_ = true;
}

void FlightObjectManager::UpdateFlightObjectsActiveStatus() {
    // A switch from the collection may come before the first frame of the garden.
    if (!collected_) CollectFlightObjects();
    const std::vector<Item::ItemKey> owned = ItemManager::GetMyItemKeys();
    const std::vector<Item::ItemKey> inactive = GetInactiveFlightObjectKeys();
    for (const platform::Ref<FlightObject>& ref : flightObjects) {
        FlightObject* flightObject = ref.Get();
        if (!flightObject) continue;
        const Item::ItemKey key = flightObject->GetItemKey();
        const bool shown = std::ranges::find(owned, key) != owned.end() &&
                           std::ranges::find(inactive, key) == inactive.end();
        flightObject->GetObject().SetActive(shown);
    }
}

std::vector<Item::ItemKey> FlightObjectManager::GetInactiveFlightObjectKeys() {
    return PlayerPrefsUtils::LoadList<Item::ItemKey>(PlayerPrefsKeys::inactiveFlightObjectKeys);
}

void FlightObjectManager::SaveInactiveFlightObjectKeys(const std::vector<Item::ItemKey>& keys) {
    PlayerPrefsUtils::SaveList(PlayerPrefsKeys::inactiveFlightObjectKeys, keys);
}

void FlightObjectManager::ActivateFlightObject(Item::ItemKey key) {
    std::vector<Item::ItemKey> keys = GetInactiveFlightObjectKeys();
    std::erase(keys, key);
    SaveInactiveFlightObjectKeys(keys);
    UpdateFlightObjectsActiveStatus();
}

void FlightObjectManager::InactivateFlightObject(Item::ItemKey key) {
    std::vector<Item::ItemKey> keys = GetInactiveFlightObjectKeys();
    if (std::ranges::find(keys, key) == keys.end()) keys.push_back(key);
    SaveInactiveFlightObjectKeys(keys);
    UpdateFlightObjectsActiveStatus();
}

}  // namespace quill
