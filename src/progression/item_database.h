// ItemDatabase: the catalogue, in the order the puzzle hands items out, and the heart reward's entry.
#pragma once

#include <vector>

#include "progression/item.h"

namespace quill {

class ItemDatabase {
public:
    // Every key but Heart, once each, BowTieRed first; the heart's entry is apart.
    static const ItemDatabase& Standard();

    const std::vector<Item>& GetAllItems() const { return items; }
    const Item& HeartItem() const { return heartItem; }
    // The entry of `key` (the heart's included), or nullptr for a key the catalogue lacks.
    const Item* Find(Item::ItemKey key) const;

    std::vector<Item> items;
    Item heartItem;
};

}  // namespace quill
