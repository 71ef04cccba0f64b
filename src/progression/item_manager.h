// ItemManager: the one keeper of the player's items; so far the worn bow tie and ring, and the rewards a
// mini-game parks for the garden.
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

    // Rewards won in a mini-game scene wait here, in memory only, for the garden to pay them.
    bool shouldProvideHeart = false;
    int amountOfProvidedHeart = 0;
    bool shouldProvidePuzzlePiece = false;
    int amountOfProvidedPuzzlePiece = 0;

    void ProvideHeartItem(int amount) {
        shouldProvideHeart = true;
        amountOfProvidedHeart += amount;
    }
    void ProvidePuzzlePiece(int amount) {
        shouldProvidePuzzlePiece = true;
        amountOfProvidedPuzzlePiece += amount;
    }
};

}  // namespace quill
