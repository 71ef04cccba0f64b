// FlightObject: marks a butterfly or bird of the garden with the item key that owns it.
#pragma once

#include "platform/scene/component.h"
#include "progression/item.h"

namespace quill {

// On the root object of each butterfly and bird; FlightObjectManager shows or hides that object.
class FlightObject : public platform::Component {
public:
    Item::ItemKey itemKey = Item::ItemKey::ButterflyDarkBlue;

    Item::ItemKey GetItemKey() const { return itemKey; }
};

}  // namespace quill
