// The catalogue's order and the entries' icons and titles.
#include "progression/item_database.h"

#include <string>

#include "foundation/my_localized_table.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill {
namespace {

using K = Item::ItemKey;

// The key's stored name serves twice: BowTieRed gives the icon path "Images/Item_BowTieRed" and
// the title key "BowTieRed". Renaming a key therefore also means renaming its image and its entry
// in the string table.
Item Entry(K key) {
    Item item;
    item.itemKey = key;
    const std::string name(ItemKeyNames.Name(key));
    item.iconPath = "Images/Item_" + name;
    item.titleKey = name;
    return item;
}

// The order the puzzle gives items in: a bow tie first, then the kinds in turn, so each finished picture
// brings something different (something to wear, something that flies, something to hear).
constexpr K CatalogueOrder[] = {
    K::BowTieRed,
    K::ButterflyRed,
    K::MusicAPromise,
    K::RingPink,
    K::BirdBlue,
    K::MusicForest_2,
    K::BowTieBlue,
    K::ButterflyWhite,
    K::MusicSpringFlowers,
    K::RingYellow,
    K::BirdYellow,
    K::MusicRiver_1,
    K::BowTiePinkDot,
    K::ButterflyBlue,
    K::MusicCalmAndPeaceful,
    K::RingBlue,
    K::BirdRed,
    K::MusicBossaAntigua,
    K::BowTieBlack,
    K::ButterflyBrown,
    K::MusicWarmMemories,
    K::RingGreen,
    K::BirdBrown,
    K::MusicRiver_2,
    K::BowTieYellowDot,
    K::ButterflyDarkBlue,
    K::MusicInfinitely,
    K::RingPurple,
    K::MusicSunsetLandscape,
    K::BowTiePurpleDot,
    K::ButterflyBlack,
    K::MusicOneLove,
    K::BowTieCamouflage,
    K::MusicWhitePetals,
    K::RingRainbow,
    K::MusicInspiringDreams,
    K::BowTieRainbow,
    K::MusicWhereWillIGo,
    K::MusicWanted,
    K::BowTieGold,
    K::MusicQuietTime,
    K::MusicForest_1,
};
// There are 43 keys, so 42 entries are expected here. A key added to ItemKey but not to this list
// stops the build.
static_assert(std::size(CatalogueOrder) == ItemKeyCount - 1, "every key but Heart, once");

}  // namespace

const ItemDatabase& ItemDatabase::Standard() {
    // Built on the first call and kept until the program ends. It is const, so the pointers Find()
    // returns into it stay valid.
    static const ItemDatabase database = [] {
        ItemDatabase d;
        // The position in items is the order of the list above; Heart is kept out, so code that
        // walks items does not meet it.
        for (K key : CatalogueOrder) d.items.push_back(Entry(key));
        d.heartItem = Entry(K::Heart);
        return d;
    }();
    return database;
}

const Item* ItemDatabase::Find(Item::ItemKey key) const {
    for (const Item& item : items) {
        if (item.itemKey == key) return &item;
    }
    // Heart is not in items but can still be found by key; a value that matches no entry gives
    // nullptr.
    return key == heartItem.itemKey ? &heartItem : nullptr;
}

std::shared_ptr<platform::Sprite> Item::GetIcon() const {
    // Needs a current world for its resources; without one the icon is null, which callers have to
    // expect.
    platform::World* world = platform::World::Current();
    return world ? world->GetResources().LoadSprite(iconPath) : nullptr;
}

std::string Item::GetTitle() const {
    // Looked up at each call and not stored in the item, as the catalogue outlives a change of
    // language.
    return LocalizedStringTable{"items"}.GetLocalizedString(titleKey);
}

platform::Object* Item::GetObject() const {
    platform::World* world = platform::World::Current();
    // Entry() leaves objectTemplate null, so items from the standard catalogue return here.
    if (!objectTemplate || !world) return nullptr;
    return world->Scenes().Instantiate(*objectTemplate);
}

}  // namespace quill
