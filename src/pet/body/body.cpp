// Placement, visibility, look-at and wearables of the pet.
#include "pet/body/body.h"

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "pet/body/my_simple_anim.h"
#include "pet/body/wearables.h"
#include "platform/anim/head_look_at.h"
#include "platform/nav/nav_agent.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "progression/item_manager.h"

namespace quill {

// Places the pet, shows or hides it, steers its head look-at and keeps its bow tie and ring in
// step with the saved choice. Creation finds the navigation agent first, because Teleport moves
// just the transform without one, and then may pick a start spot. The first run comes later: it
// switches looking off and puts the saved wearables on or hides them. The parts held by pointer
// are optional, so the methods check them before use.
void Body::OnSingletonCreate() {
    if (!agent) agent = GetObject().GetComponent<platform::NavAgent>();
    // A returning player finds the rabbit at one of its spots; a new one meets it where the opening puts it.
    if (PlayerPrefs::GetInt(PlayerPrefsKeys::openingIsCompleted, 0) == 1 && !RabbitStartPositions.empty()) {
        // The upper bound is the list size and is itself not drawn: three spots give 0 to 2. The
        // emptiness check above keeps the range from being empty.
        const int i = GetWorld().Rng().Range(0, static_cast<int>(RabbitStartPositions.size()));
        Teleport(RabbitStartPositions[static_cast<size_t>(i)]->GetTransform().Position());
    }
}

void Body::OnFirstRun() {
    if (!lookAnimator) lookAnimator = GetObject().GetComponent<platform::HeadLookAt>();
    SwitchLooking(false);
    simpleAnim = MySimpleAnim::Inst();
    // Wearing or hiding also saves, so this writes the value just read back unchanged.
    if (auto key = GetWearingBowTie()) {
        WearBowTie(*key);
    } else {
        HideBowTie();
    }
    if (auto key = GetWearingRing()) {
        WearRing(*key);
    } else {
        HideRing();
    }
}

void Body::Teleport(const glm::vec3& position) {
    // The transform moves even before the navigation surface exists; the agent follows when it can.
    GetTransform().SetPosition(position);
    if (agent) {
        // Both switches go on before the warp, so a teleport also ends a state in which the agent
        // was not driving the transform.
        agent->updatePosition = true;
        agent->updateRotation = true;
        agent->Warp(position);
    }
}

void Body::SwitchLooking(bool isLooking) {
    if (lookAnimator) lookAnimator->SetLooking(isLooking);
}

void Body::SetRenderersEnabled(bool enabled) {
    // Only drawing stops; the object stays active and its components keep running while the pet is
    // hidden.
    for (auto* r : skinnedMeshRenderer) r->SetEnabled(enabled);
    for (auto* r : eyeMeshRenderer) r->SetEnabled(enabled);
}

void Body::Hide() {
    SetRenderersEnabled(false);
}
void Body::Appear() {
    SetRenderersEnabled(true);
}

glm::vec3 Body::GetCameraLookPosition() const {
    // Falls back to the pet's own position when no look point is set.
    return cameraLookPosition ? cameraLookPosition->GetTransform().Position() : GetTransform().Position();
}

std::optional<Item::ItemKey> Body::GetWearingBowTie() const {
    return ItemManager::GetWearingBowTieKey();
}
std::optional<Item::ItemKey> Body::GetWearingRing() const {
    return ItemManager::GetWearingRingKey();
}

void Body::WearBowTie(Item::ItemKey itemKey) {
    if (wearingBowTie) {
        // The object is activated first, since HideBowTie may have left it inactive.
        wearingBowTie->GetObject().SetActive(true);
        wearingBowTie->ChangeBowTie(itemKey);
    }
    // Saved even when no bow tie object is attached, so the choice is kept regardless of the
    // model.
    ItemManager::SaveWearingBowTieKey(itemKey);
}

void Body::HideBowTie() {
    if (wearingBowTie) wearingBowTie->GetObject().SetActive(false);
    // An empty key records that nothing is worn.
    ItemManager::SaveWearingBowTieKey(std::nullopt);
}

// Works like WearBowTie, with its own object and saved key, so ring and bow tie can be worn
// together.
void Body::WearRing(Item::ItemKey itemKey) {
    if (wearingRing) {
        wearingRing->GetObject().SetActive(true);
        wearingRing->ChangeRing(itemKey);
    }
    ItemManager::SaveWearingRingKey(itemKey);
}

void Body::HideRing() {
    if (wearingRing) wearingRing->GetObject().SetActive(false);
    ItemManager::SaveWearingRingKey(std::nullopt);
}

}  // namespace quill
