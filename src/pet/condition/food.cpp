// Swapping the carrot's model, turning it to the mouth and its crumbs.
#include "pet/condition/food.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"

namespace quill {

namespace {
constexpr int CrumbsPerBite = 7;

// BitePoint reads the model's shape long after it is first drawn, when a mesh keeps no CPU copy unless asked.
platform::Object* KeepingItsShape(platform::Object* volume) {
    if (!volume) return volume;
    for (platform::MeshRenderer* r : volume->GetComponentsInChildren<platform::MeshRenderer>(true)) {
        if (r->mesh) r->mesh->keepOutline = true;
    }
    return volume;
}
}  // namespace

void Food::OnFirstRun() {
    currentVolume = KeepingItsShape(GetObject().Manager().Instantiate(carrotBigTemplate, &GetObject()));
}

void Food::SelectCarrotVolume(Volume volume) {
    const platform::Template* next = volume == Volume::middle  ? &carrotMiddleTemplate
                                     : volume == Volume::small ? &carrotSmallTemplate
                                                               : nullptr;
    if (!next) return;
    if (currentVolume) platform::Destroy(currentVolume);
    currentVolume = KeepingItsShape(GetObject().Manager().Instantiate(*next, &GetObject()));
}

void Food::PointTipAt(const glm::vec3& point) {
    glm::vec3 toward = point - GetTransform().Position();
    toward.y = 0.0f;
    if (glm::length(toward) < 1e-6f) return;
    const float yaw = std::atan2(toward.x, toward.z);  // forward is +z, turning toward +x
    GetTransform().SetRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

glm::vec3 Food::BitePoint() const {
    const platform::Transform& food = GetTransform();
    const glm::vec3 forward = food.Forward();
    glm::vec3 tip = food.Position();
    float furthest = -std::numeric_limits<float>::infinity();
    if (!currentVolume) return tip;
    for (platform::MeshRenderer* r : currentVolume->GetComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->mesh) continue;
        const glm::mat4 toWorld = r->GetTransform().LocalToWorldMatrix();
        for (const glm::vec3& p : r->mesh->Outline().positions) {
            const glm::vec3 world(toWorld * glm::vec4(p, 1.0f));
            const float along = glm::dot(world - food.Position(), forward);
            if (along > furthest) {
                furthest = along;
                tip = world;
            }
        }
    }
    return tip;
}

platform::Object* Food::SpillCrumbs(platform::Object* crumbs) {
    if (!crumbs && crumbsTemplate.build) crumbs = GetObject().Manager().Instantiate(crumbsTemplate);
    auto* effect = crumbs ? crumbs->GetComponent<platform::ParticleSystem>() : nullptr;
    if (!effect) return crumbs;
    crumbs->GetTransform().SetPosition(BitePoint());
    // The food's origin lies on the ground: the crumbs come to rest there, about half a crumb up.
    effect->floorHeight = GetTransform().Position().y + effect->startSize * 0.35f;
    effect->Emit(CrumbsPerBite);
    return crumbs;
}

}  // namespace quill
