// Names of the item keys.
#include "progression/item.h"

#include <algorithm>

namespace quill {
namespace {

// Turns item keys into names and back, and lists every key. A name's index here is its key's
// numeric value, so ItemKeyName is a bounds-checked lookup, and ParseItemKey a linear search whose
// index becomes the key. Entries therefore have to stay in enum order.
constexpr std::array<std::string_view, ItemKeyCount> ItemKeyNames = {
    "BowTieRed",
    "BowTieBlue",
    "BowTieBlack",
    "BowTiePinkDot",
    "BowTieYellowDot",
    "BowTiePurpleDot",
    "BowTieCamouflage",
    "BowTieRainbow",
    "BowTieGold",
    "RingPink",
    "RingYellow",
    "RingBlue",
    "RingPurple",
    "RingGreen",
    "RingRainbow",
    "ButterflyDarkBlue",
    "ButterflyRed",
    "ButterflyWhite",
    "ButterflyBrown",
    "ButterflyBlack",
    "ButterflyBlue",
    "BirdRed",
    "BirdBlue",
    "BirdYellow",
    "BirdBrown",
    "MusicQuietTime",
    "MusicAPromise",
    "MusicBossaAntigua",
    "MusicCalmAndPeaceful",
    "MusicInfinitely",
    "MusicInspiringDreams",
    "MusicOneLove",
    "MusicSpringFlowers",
    "MusicSunsetLandscape",
    "MusicWanted",
    "MusicWarmMemories",
    "MusicWhereWillIGo",
    "MusicWhitePetals",
    "MusicForest_1",
    "MusicForest_2",
    "MusicRiver_1",
    "MusicRiver_2",
    "Heart",
};

// ASCII only, independent of the C locale: every name is ASCII.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b, bool ignoreCase) {
    if (!ignoreCase) return a == b;
    // Lengths count too: "heart" matches "Heart", but "Hearts" does not.
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

const std::array<Item::ItemKey, ItemKeyCount>& AllItemKeys() {
    // Filled on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const auto keys = [] {
        std::array<Item::ItemKey, ItemKeyCount> all{};
        // Casting each index to a key relies on the values running from 0 without gaps.
        for (int32_t i = 0; i < ItemKeyCount; ++i)
            all[static_cast<size_t>(i)] = static_cast<Item::ItemKey>(i);
        return all;
    }();
    return keys;
}

std::string_view ItemKeyName(Item::ItemKey key) {
    auto value = static_cast<int32_t>(key);
    // A key cast from an arbitrary integer may lie outside the table; it gets an empty name
    // instead of a read past the end.
    if (value < 0 || value >= ItemKeyCount) return {};
    return ItemKeyNames[static_cast<size_t>(value)];
}

std::optional<Item::ItemKey> ParseItemKey(std::string_view name, bool ignoreCase) {
    for (size_t i = 0; i < ItemKeyNames.size(); ++i) {
        // With case ignored "heart" gives key 42; with case kept it matches nothing and the result
        // is nullopt.
        if (SameName(ItemKeyNames[i], name, ignoreCase)) return static_cast<Item::ItemKey>(i);
    }
    return std::nullopt;
}

}  // namespace quill
