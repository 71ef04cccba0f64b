// GiftEventCamera: the fixed view of the gift boxes during the gift event, and the tap that picks a box.
#pragma once

#include <cstdint>

#include "platform/physics/layer_mask.h"
#include "platform/scene/component.h"

namespace quill::platform {
class Camera;
class Transform;
}  // namespace quill::platform

namespace quill {

class GiftEvent;

class GiftEventCamera : public platform::Component {
public:
    static constexpr int GiftLayerIndex = 10;

    platform::Camera* giftEventCamera = nullptr;
    uint32_t giftLayer = platform::LayerMask::Bit(GiftLayerIndex);

    void Activate();
    void Inactivate();
    // A press on the screen (not on the UI) that hits a box tagged "Gift" selects it.
    void TouchGift(GiftEvent& gift);
    // Turns to look at the target's position.
    void Direct(const platform::Transform& target);

protected:
    // Takes its camera and switches it off.
    void OnCreate() override;
    void OnFrame() override;
};

}  // namespace quill
