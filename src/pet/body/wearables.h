// PetBowTie and PetRing: the worn bow tie and ring, whose pattern is a material swapped by item key.
#pragma once

#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "progression/item.h"

namespace quill::platform {
class MeshRenderer;
struct Material;
}  // namespace quill::platform

namespace quill {

class PetBowTie : public platform::Component {
public:
    std::shared_ptr<platform::Material> bowTieRed, bowTieBlue, bowTieBlack, bowTiePinkDot, bowTieYellowDot,
        bowTiePurpleDot, bowTieCamouflage, bowTieRainbow, bowTieGold;
    // The bow tie's renderers; empty means every renderer under this object.
    std::vector<platform::MeshRenderer*> renderers;

    // Red for BowTieRed and for any key that is not a bow tie.
    void ChangeBowTie(Item::ItemKey itemKey);
    std::shared_ptr<platform::Material> CurrentMaterial() const { return current_; }

private:
    std::shared_ptr<platform::Material> current_;
};

class PetRing : public platform::Component {
public:
    std::shared_ptr<platform::Material> ringPink, ringYellow, ringBlue, ringPurple, ringGreen, ringRainbow;
    std::vector<platform::MeshRenderer*> renderers;

    // Only ring keys are passed; any other key leaves the ring as it is.
    void ChangeRing(Item::ItemKey itemKey);
    std::shared_ptr<platform::Material> CurrentMaterial() const { return current_; }

private:
    std::shared_ptr<platform::Material> current_;
};

// Sets `material` on `renderers`, or on every renderer under `owner` when the list is empty.
void ApplyMaterial(platform::Component& owner, std::vector<platform::MeshRenderer*>& renderers,
                   const std::shared_ptr<platform::Material>& material);

}  // namespace quill
