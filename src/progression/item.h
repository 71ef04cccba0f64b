// Item: one catalogue entry (key, icon, title), and the item keys: every collectible the game can award, with
// their stored names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/stored_enum.h"
#include "platform/enum/enum_names.h"

namespace quill::platform {
class Object;
struct Sprite;
struct Template;
}  // namespace quill::platform

namespace quill {

struct Item {
    // Stored by value in lists and by name elsewhere: never renumber or rename.
    enum class ItemKey : int32_t {
        // Kinds occupy unbroken runs: bow ties 0-8, rings 9-14, butterflies 15-20, birds 21-24,
        // music 25-41, then the heart.
        BowTieRed = 0,
        BowTieBlue = 1,
        BowTieBlack = 2,
        BowTiePinkDot = 3,
        BowTieYellowDot = 4,
        BowTiePurpleDot = 5,
        BowTieCamouflage = 6,
        BowTieRainbow = 7,
        BowTieGold = 8,
        RingPink = 9,
        RingYellow = 10,
        RingBlue = 11,
        RingPurple = 12,
        RingGreen = 13,
        RingRainbow = 14,
        ButterflyDarkBlue = 15,
        ButterflyRed = 16,
        ButterflyWhite = 17,
        ButterflyBrown = 18,
        ButterflyBlack = 19,
        ButterflyBlue = 20,
        BirdRed = 21,
        BirdBlue = 22,
        BirdYellow = 23,
        BirdBrown = 24,
        MusicQuietTime = 25,
        MusicAPromise = 26,
        MusicBossaAntigua = 27,
        MusicCalmAndPeaceful = 28,
        MusicInfinitely = 29,
        MusicInspiringDreams = 30,
        MusicOneLove = 31,
        MusicSpringFlowers = 32,
        MusicSunsetLandscape = 33,
        MusicWanted = 34,
        MusicWarmMemories = 35,
        MusicWhereWillIGo = 36,
        MusicWhitePetals = 37,
        MusicForest_1 = 38,
        MusicForest_2 = 39,
        MusicRiver_1 = 40,
        MusicRiver_2 = 41,
        // The next new key takes 43, whatever its kind, because inserting it into its run would
        // shift stored values.
        Heart = 42,
    };

    ItemKey itemKey = ItemKey::BowTieRed;
    // "Images/Item_<key>", loaded when first asked for: the catalogue costs nothing until a screen shows it.
    std::string iconPath;
    // The key of its title in the "items" string table (the key's own name).
    std::string titleKey;
    // A scene object for the item; no item has one yet.
    const platform::Template* objectTemplate = nullptr;

    ItemKey GetItemKey() const { return itemKey; }
    std::shared_ptr<platform::Sprite> GetIcon() const;
    // The title in the player's language.
    std::string GetTitle() const;
    // A new scene object from the template, or nullptr when the item has none.
    platform::Object* GetObject() const;
};

// The stored names, in value order.
inline constexpr auto ItemKeyNames = platform::MakeEnumNames<Item::ItemKey>(
    "BowTieRed", "BowTieBlue", "BowTieBlack", "BowTiePinkDot", "BowTieYellowDot", "BowTiePurpleDot",
    "BowTieCamouflage", "BowTieRainbow", "BowTieGold", "RingPink", "RingYellow", "RingBlue", "RingPurple",
    "RingGreen", "RingRainbow", "ButterflyDarkBlue", "ButterflyRed", "ButterflyWhite", "ButterflyBrown",
    "ButterflyBlack", "ButterflyBlue", "BirdRed", "BirdBlue", "BirdYellow", "BirdBrown", "MusicQuietTime",
    "MusicAPromise", "MusicBossaAntigua", "MusicCalmAndPeaceful", "MusicInfinitely", "MusicInspiringDreams",
    "MusicOneLove", "MusicSpringFlowers", "MusicSunsetLandscape", "MusicWanted", "MusicWarmMemories",
    "MusicWhereWillIGo", "MusicWhitePetals", "MusicForest_1", "MusicForest_2", "MusicRiver_1", "MusicRiver_2",
    "Heart");
// The argument only selects the overload, its value is ignored. Sitting in the enum's own
// namespace, it can be found by argument-dependent lookup.
constexpr const auto& NamesOf(Item::ItemKey) {
    return ItemKeyNames;
}
// Ties the last key to the last name at compile time, so a name dropped or inserted before it
// stops the build. The order among the earlier names is kept by hand.
static_assert(ItemKeyNames.Name(Item::ItemKey::Heart) == "Heart");

// Values run 0 .. ItemKeyCount - 1 without gaps.
inline constexpr int32_t ItemKeyCount = static_cast<int32_t>(ItemKeyNames.size());

template <>
struct StoredEnum<Item::ItemKey> {
    // This text has to stay as it is for data already stored under it.
    static constexpr std::string_view typeName = "Quill.Item+ItemKey";
    static constexpr int32_t count = ItemKeyCount;
};

}  // namespace quill
