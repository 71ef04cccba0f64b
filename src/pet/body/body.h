// Body: where the rabbit stands, whether it is seen, where its head looks, and what it wears.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/singleton_component.h"
#include "progression/item.h"

namespace quill::platform {
class HeadLookAt;
class MeshRenderer;
class NavAgent;
class Object;
}  // namespace quill::platform

namespace quill {

class MySimpleAnim;
class PetBowTie;
class PetRing;

class Body : public platform::SingletonComponent<Body> {
public:
    // Kept with every instance: its creation step has no duplicate check.
    Body() : SingletonComponent(false) {}

    platform::NavAgent* agent = nullptr;
    // The rabbit is built of parts: the body's renderers and the eyes' renderers, hidden separately.
    std::vector<platform::MeshRenderer*> skinnedMeshRenderer;
    std::vector<platform::MeshRenderer*> eyeMeshRenderer;
    PetBowTie* wearingBowTie = nullptr;
    PetRing* wearingRing = nullptr;
    platform::HeadLookAt* lookAnimator = nullptr;
    MySimpleAnim* simpleAnim = nullptr;
    platform::Object* foodPosition = nullptr;
    platform::Object* cameraLookPosition = nullptr;
    std::vector<platform::Object*> RabbitStartPositions;

    // Position and rotation updating on, then the agent (and the pet) warped there.
    void Teleport(const glm::vec3& position);
    void SwitchLooking(bool isLooking);
    // The renderers go dark or light again; the pet keeps its place and goes on acting.
    void Hide();
    void Appear();
    glm::vec3 GetCameraLookPosition() const;

    std::optional<Item::ItemKey> GetWearingBowTie() const;
    std::optional<Item::ItemKey> GetWearingRing() const;
    void WearBowTie(Item::ItemKey itemKey);
    void HideBowTie();
    void WearRing(Item::ItemKey itemKey);
    void HideRing();

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;

private:
    void SetRenderersEnabled(bool enabled);
};

}  // namespace quill
