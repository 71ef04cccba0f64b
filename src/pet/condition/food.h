// Food: the carrot the rabbit eats when fed, shown big at first and shrunk bite by bite, with the crumbs of
// each bite.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/scene/component.h"
#include "platform/scene/template.h"

namespace quill {

// The carrot's models lie along the food object's forward axis, tip first: the end the rabbit bites.
class Food : public platform::Component {
public:
    enum class Volume : int32_t { big = 0, middle = 1, small = 2 };

    platform::Template carrotBigTemplate;
    platform::Template carrotMiddleTemplate;
    platform::Template carrotSmallTemplate;
    // A one-shot particle effect of carrot crumbs that fall to the ground and fade.
    platform::Template crumbsTemplate;
    // The model shown now, a child of the food object.
    platform::Object* currentVolume = nullptr;

    // middle / small: the model is replaced by that volume's; big changes nothing.
    void SelectCarrotVolume(Volume volume);
    // Turns the food about the vertical so the tip points at `point` (the rabbit's mouth).
    void PointTipAt(const glm::vec3& point);
    // Where the shown model ends at the tip, in the world: where the next bite goes in.
    glm::vec3 BitePoint() const;
    // Pops a bite's crumbs from the bite point into `crumbs`, or into a new crumbs effect made from
    // crumbsTemplate when there is none; returns the effect. The effect is not a child of the food, so the
    // last bite's crumbs outlive the carrot; it removes itself once they have faded.
    platform::Object* SpillCrumbs(platform::Object* crumbs);

protected:
    void OnFirstRun() override;
};

}  // namespace quill
