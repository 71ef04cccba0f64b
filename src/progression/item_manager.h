// ItemManager: the one keeper of the player's items; so far the worn bow tie and ring.
#pragma once

#include <optional>

#include "platform/scene/singleton_component.h"
#include "progression/item.h"

namespace quill {

class ItemManager : public platform::SingletonComponent<ItemManager> {
public:
    // The stored worn key: none when absent or empty; a text naming no key (case ignored) logs and reads as
    // none.
    static std::optional<Item::ItemKey> GetWearingBowTieKey();
    static std::optional<Item::ItemKey> GetWearingRingKey();
    // Stores the key's name, or "" for none.
    static void SaveWearingBowTieKey(std::optional<Item::ItemKey> key);
    static void SaveWearingRingKey(std::optional<Item::ItemKey> key);
};

}  // namespace quill
