// The gift camera and its box picking.
#include "events/gift/gift_event_camera.h"

#include "events/gift/gift_event.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_event_system.h"

namespace quill {

void GiftEventCamera::OnCreate() {
    giftEventCamera = GetObject().GetComponent<platform::Camera>();
    Inactivate();
}

void GiftEventCamera::Activate() {
    if (giftEventCamera) giftEventCamera->SetEnabled(true);
}

void GiftEventCamera::Inactivate() {
    if (giftEventCamera) giftEventCamera->SetEnabled(false);
}

void GiftEventCamera::Direct(const platform::Transform& target) {
    GetTransform().LookAt(target.Position());
}

void GiftEventCamera::OnFrame() {
    // Only while boxes wait for a choice; the garden's other taps are none of this camera's.
    GiftEvent* gift = GiftEvent::TryInst();
    if (gift && gift->IsPlayingEvent && !gift->IsSelectedGiftKey) TouchGift(*gift);
}

void GiftEventCamera::TouchGift(GiftEvent& gift) {
    const platform::Input& input = GetWorld().GetInput();
    if (!giftEventCamera || !input.GetMouseButtonDown()) return;
    // A tap on a dialog or a button is not a tap on the box behind it.
    if (platform::UiEventSystem* ui = platform::UiEventSystem::Current(); ui && ui->PressedOnUiThisFrame())
        return;
    const auto& display = GetWorld().Display();
    const glm::vec2 viewport(static_cast<float>(display.windowWidth),
                             static_cast<float>(display.windowHeight));
    const platform::Ray ray = giftEventCamera->ScreenPointToRay(input.MousePosition(), viewport);
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray, platform::Physics::Infinity, giftLayer, &hit) || !hit.object) return;
    if (!hit.object->CompareTag(GiftEvent::GiftTag)) return;
    if (GiftBox* box = hit.object->GetComponent<GiftBox>()) gift.SetSelectedGiftKey(box->GetGiftKey());
}

}  // namespace quill
