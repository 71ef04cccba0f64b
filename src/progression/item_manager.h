// ItemManager: the one keeper of the player's items (owned keys, the worn bow tie and ring) and of the
// rewards won in a mini-game, paid once the garden is back.
#pragma once

#include <optional>
#include <vector>

#include "platform/scene/multicast.h"
#include "platform/scene/singleton_component.h"
#include "progression/item.h"
#include "progression/item_database.h"

namespace quill {

// Lives on the object kept across scene changes, so it is in every scene and holds pending rewards while a
// mini-game runs (in memory only: quitting from a mini-game loses them).
class ItemManager : public platform::SingletonComponent<ItemManager> {
public:
    static constexpr double ProvideDelay = 1.5;

    const ItemDatabase* itemDatabase = &ItemDatabase::Standard();
    const Item* heartItem = &ItemDatabase::Standard().HeartItem();
    bool shouldProvideHeart = false;
    int amountOfProvidedHeart = 0;
    bool shouldProvidePuzzlePiece = false;
    int amountOfProvidedPuzzlePiece = 0;

    // Read afresh from the store on every call.
    static std::vector<Item::ItemKey> GetMyItemKeys();
    static void SaveMyItemKeys(const std::vector<Item::ItemKey>& keys);
    // Appends, duplicates and all.
    static void AddMyItemKey(Item::ItemKey key);
    // MusicForest_1 and MusicQuietTime, the garden's default tracks, join the owned list when missing; the
    // list is stored either way.
    static void AddDefaultItemKeys();

    const std::vector<Item>& GetAllItems() const { return itemDatabase->GetAllItems(); }
    const Item& GetHeartItem() const { return *heartItem; }
    // The icon of the key's catalogue entry; nullptr (and a log line) for a key the catalogue lacks.
    std::shared_ptr<platform::Sprite> GetItemSprite(Item::ItemKey key) const;

    // The stored worn key: none when absent or empty; a text naming no key (case ignored) logs and reads as
    // none.
    static std::optional<Item::ItemKey> GetWearingBowTieKey();
    static std::optional<Item::ItemKey> GetWearingRingKey();
    // Stores the key's name, or "" for none.
    static void SaveWearingBowTieKey(std::optional<Item::ItemKey> key);
    static void SaveWearingRingKey(std::optional<Item::ItemKey> key);

    // Raised with the amount each time piece points are handed out in the garden (ProvidePuzzlePoint), after
    // they are stored: the puzzle button flies them in.
    platform::Multicast<int> PuzzlePointProvidedHandler;

    // Parked until the garden next loads, then paid 1.5 s later.
    void ProvideHeartItem(int amount);
    void ProvidePuzzlePiece(int amount);

protected:
    void OnSingletonCreate() override { AddDefaultItemKeys(); }
    void OnFirstRun() override;

private:
    void ReceiveSceneLoaded(const std::string& sceneName);
    platform::Routine PayHeartLater();
    platform::Routine PayPuzzlePieceLater();
};

}  // namespace quill
