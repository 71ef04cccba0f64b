// FlightObjectManager: shows the butterflies and birds the player owns and has not switched off.
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "progression/item.h"

namespace quill {

class FlightObject;

// On the parent of every flight object in the garden. Owning comes from ItemManager; the switched-off keys
// are stored under "rabbit_inactiveFlightObjectKeys" (absent reads as none switched off).
class FlightObjectManager : public platform::SingletonComponent<FlightObjectManager> {
public:
    // Its direct children's FlightObjects in child order, collected when it first runs.
    std::vector<platform::Ref<FlightObject>> flightObjects;

    // Shows each flight object whose key is owned and not switched off; hides the others.
    void UpdateFlightObjectsActiveStatus();

    // The switched-off keys, read afresh from the store.
    static std::vector<Item::ItemKey> GetInactiveFlightObjectKeys();
    static void SaveInactiveFlightObjectKeys(const std::vector<Item::ItemKey>& keys);

    // Switch one key on (removed from the list) or off (added once), store the list and update at once.
    void ActivateFlightObject(Item::ItemKey key);
    void InactivateFlightObject(Item::ItemKey key);

protected:
    void OnFirstRun() override;

private:
    void CollectFlightObjects();
    bool collected_ = false;
};

}  // namespace quill
