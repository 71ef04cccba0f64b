// Pattern materials by item key.
#include "pet/body/wearables.h"

#include "platform/render/renderers.h"
#include "platform/scene/object.h"

namespace quill {

using Key = Item::ItemKey;

// Turns an item key into one of the pattern materials set on the component, remembers it as
// current and puts it on the renderers. Both wearables go through ApplyMaterial, which takes the
// renderer list by reference: a first call with an empty list fills it, and later calls reuse what
// was found.
void ApplyMaterial(platform::Component& owner, std::vector<platform::MeshRenderer*>& renderers,
                   const std::shared_ptr<platform::Material>& material) {
    if (renderers.empty()) {
        // The search result stays in the caller's own list, so renderers added under the object
        // afterwards are missed until that list is emptied.
        renderers = owner.GetObject().GetComponentsInChildren<platform::MeshRenderer>(true);
    }
    for (platform::MeshRenderer* r : renderers) r->material = material;
}

void PetBowTie::ChangeBowTie(Item::ItemKey itemKey) {
    std::shared_ptr<platform::Material> m;
    switch (itemKey) {
        case Key::BowTieBlue:
            m = bowTieBlue;
            break;
        case Key::BowTieBlack:
            m = bowTieBlack;
            break;
        case Key::BowTiePinkDot:
            m = bowTiePinkDot;
            break;
        case Key::BowTieYellowDot:
            m = bowTieYellowDot;
            break;
        case Key::BowTiePurpleDot:
            m = bowTiePurpleDot;
            break;
        case Key::BowTieCamouflage:
            m = bowTieCamouflage;
            break;
        case Key::BowTieRainbow:
            m = bowTieRainbow;
            break;
        case Key::BowTieGold:
            m = bowTieGold;
            break;
        default:
            m = bowTieRed;
            break;
    }
    // Set before the renderers are touched, so CurrentMaterial answers even when none are found.
    current_ = m;
    ApplyMaterial(*this, renderers, m);
}

void PetRing::ChangeRing(Item::ItemKey itemKey) {
    std::shared_ptr<platform::Material> m;
    switch (itemKey) {
        case Key::RingPink:
            m = ringPink;
            break;
        case Key::RingYellow:
            m = ringYellow;
            break;
        case Key::RingBlue:
            m = ringBlue;
            break;
        case Key::RingPurple:
            m = ringPurple;
            break;
        case Key::RingGreen:
            m = ringGreen;
            break;
        case Key::RingRainbow:
            m = ringRainbow;
            break;
        default:
            // Returning here leaves both current_ and the renderers untouched.
            return;
    }
    current_ = m;
    ApplyMaterial(*this, renderers, m);
}

}  // namespace quill
