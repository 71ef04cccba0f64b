// Each frame: the rabbit and the cameras become keep-outs, every shown flyer steps its path, and its
// pose goes onto its objects. Every second the standing objects and perches are gathered again.
#include "collection/flight/flight_flock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assembly/landing_spots.h"
#include "pet/body/body.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "progression/garden_object_controller.h"

namespace quill {
namespace {

// The rabbit as a ball around its middle, at scale 1 (an adult about 30 cm long and tall).
constexpr float RabbitMiddleHeight = 0.18f;
constexpr float RabbitRadius = 0.26f;
// Closer than this to the lens a flyer would fill the screen.
constexpr float CameraRadius = 0.3f;
constexpr float StartPerchedChance = 0.35f;
constexpr float MaxKeepOutSpeed = 3.0f;
// Spreads nearby seeds apart (one flyer's from the next's).
uint32_t Mix(uint32_t a, uint32_t b) {
    uint64_t z = (static_cast<uint64_t>(a) << 32 | b) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

void Grow(FlightBox& box, const glm::mat4& toWorld, const glm::vec3& lo, const glm::vec3& hi) {
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                              (corner & 4) ? hi.z : lo.z);
        const glm::vec3 p(toWorld * glm::vec4(local, 1.0f));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
}

// The world box around everything an object draws and collides with, if anything.
std::optional<FlightBox> StandingBox(const platform::Object& root) {
    FlightBox box{glm::vec3(1.0e9f), glm::vec3(-1.0e9f)};
    bool any = false;
    for (platform::MeshRenderer* r : root.GetComponentsInChildren<platform::MeshRenderer>()) {
        if (!r->mesh || !r->visible) continue;
        const auto [lo, hi] = r->mesh->Bounds();
        Grow(box, r->GetObject().GetTransform().LocalToWorldMatrix(), lo, hi);
        any = true;
    }
    for (platform::BoxCollider* c : root.GetComponentsInChildren<platform::BoxCollider>()) {
        Grow(box, c->GetObject().GetTransform().LocalToWorldMatrix(), c->center - c->size * 0.5f,
             c->center + c->size * 0.5f);
        any = true;
    }
    if (!any) return std::nullopt;
    return box;
}

}  // namespace

void FlightFlock::OnFirstRun() {
    startSeed_ = static_cast<uint32_t>(GetObject().GetWorld().Clock().NowUnixSeconds());
    motions_.clear();
    for (const auto& child : GetObject().Children()) {
        if (auto* motion = child->GetComponent<FlightMotion>()) motions_.emplace_back(motion);
    }
    GatherGarden();
}

void FlightFlock::GatherGarden() {
    sinceGather_ = 0.0;
    space.obstacles.clear();
    if (platform::Object* root = scenery.Get()) {
        for (const std::string& name : obstacleNames) {
            const platform::Object* prop = root->FindChild(name);
            if (!prop || !prop->ActiveInHierarchy()) continue;
            if (auto box = StandingBox(*prop)) space.obstacles.push_back(*box);
        }
        if (const auto* spots = root->GetComponent<LandingSpots>()) {
            if (spots->spots.size() != space.perches.size()) {
                space.perches = spots->spots;
                claimed_.assign(space.perches.size(), 0);
                for (const auto& ref : motions_) {
                    if (FlightMotion* m = ref.Get(); m && m->path) m->path.reset();
                }
            }
        }
    }
    if (GardenObjectController* garden = GardenObjectController::TryInst()) {
        for (const auto& ref : garden->gardenObjects) {
            const GardenObject* object = ref.Get();
            if (!object || !object->GetObject().ActiveInHierarchy()) continue;
            if (auto box = StandingBox(object->GetObject())) space.obstacles.push_back(*box);
        }
    }
}

void FlightFlock::UpdateMovers(float dt) {
    // Last frame's list kept in a member, so neither list is allocated again each frame.
    std::vector<FlightKeepOut>& before = previousKeepOuts_;
    before.swap(space.keepOuts);
    space.keepOuts.clear();
    if (Body* body = Body::TryInst()) {
        const platform::Transform& t = body->GetObject().GetTransform();
        const float scale = t.LossyScale().y;
        space.keepOuts.push_back(
            {t.Position() + glm::vec3(0.0f, RabbitMiddleHeight * scale, 0.0f), RabbitRadius * scale});
    }
    for (platform::Camera* camera : GetObject().Manager().FindComponents<platform::Camera>()) {
        if (!camera->IsActiveAndEnabled() || camera->projection != platform::Camera::Projection::Perspective)
            continue;
        const platform::Transform& t = camera->GetObject().GetTransform();
        space.keepOuts.push_back({t.Position(), CameraRadius});
        if (camera != platform::Camera::Main()) continue;
        glm::vec3 ahead = t.Forward();
        ahead.y = 0.0f;
        if (glm::length(ahead) < 1e-3f) continue;
        space.viewOrigin = t.Position();
        space.viewForward = glm::normalize(ahead);
        const platform::DisplaySettings& display = GetObject().GetWorld().Display();
        const float aspect =
            static_cast<float>(display.windowWidth) / static_cast<float>(std::max(display.windowHeight, 1));
        // A little inside the edges, so a flyer in view is wholly in view.
        space.viewSlope = 0.85f * std::tan(glm::radians(camera->fieldOfView) * 0.5f) * aspect;
    }
    // How fast each moves, from the last frame (same list, same order); a camera cut is not a speed.
    if (before.size() == space.keepOuts.size() && dt > 0.0f) {
        for (size_t i = 0; i < before.size(); ++i) {
            glm::vec3 v = (space.keepOuts[i].center - before[i].center) / dt;
            if (glm::length(v) > MaxKeepOutSpeed) v = glm::vec3(0.0f);
            space.keepOuts[i].velocity = glm::mix(before[i].velocity, v, 0.5f);
        }
    }
}

void FlightFlock::StartFlying(FlightMotion& motion) {
    FlightPath path(motion.style, Mix(motion.seed, startSeed_));
    std::mt19937 rng(Mix(startSeed_, motion.seed));
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    if (!(u(rng) < StartPerchedChance && path.StartPerched(space, claimed_))) {
        const FlightStyle& style = motion.style;
        glm::vec3 at = space.PointInView(0.5f * style.viewDepth, 0.5f, style.cruiseHigh);
        for (int attempt = 0; attempt < 30; ++attempt) {
            const glm::vec3 p =
                space.PointInView(u(rng) * style.viewDepth, u(rng),
                                  style.cruiseLow + u(rng) * (style.cruiseHigh - style.cruiseLow));
            if (space.Clearance(p) >= motion.style.margin * 1.5f) {
                at = p;
                break;
            }
        }
        path.Start(space, at);
    }
    motion.path = std::move(path);
}

void FlightFlock::Apply(FlightMotion& motion) {
    const FlightPose& pose = motion.path->Pose();
    platform::Transform& root = motion.GetObject().GetTransform();
    root.SetLocalPosition(pose.position);
    root.SetLocalRotation(glm::angleAxis(pose.yaw, glm::vec3(0, 1, 0)));
    if (platform::Object* body = motion.body.Get()) {
        body->GetTransform().SetLocalRotation(glm::angleAxis(-pose.pitch, glm::vec3(1, 0, 0)) *
                                              glm::angleAxis(pose.bank, glm::vec3(0, 0, 1)));
    }
    // A wing along +x rises about +z and sweeps back about +y; the other mirrors it.
    if (platform::Object* w = motion.wingLeft.Get()) {
        w->GetTransform().SetLocalRotation(glm::angleAxis(pose.wingSweep, glm::vec3(0, 1, 0)) *
                                           glm::angleAxis(pose.wing, glm::vec3(0, 0, 1)));
    }
    if (platform::Object* w = motion.wingRight.Get()) {
        w->GetTransform().SetLocalRotation(glm::angleAxis(-pose.wingSweep, glm::vec3(0, 1, 0)) *
                                           glm::angleAxis(-pose.wing, glm::vec3(0, 0, 1)));
    }
}

void FlightFlock::OnFrame() {
    Advance(static_cast<float>(GetObject().GetWorld().Time().deltaTime));
}

void FlightFlock::Advance(float dt) {
    sinceGather_ += dt;
    if (sinceGather_ >= GatherInterval) GatherGarden();
    UpdateMovers(dt);
    for (const auto& ref : motions_) {
        FlightMotion* motion = ref.Get();
        if (!motion) continue;
        if (!motion->GetObject().ActiveInHierarchy()) {
            // Switched off: its perch is free again, and it starts afresh when switched on.
            if (motion->path) {
                if (int p = motion->path->PerchIndex(); p >= 0 && static_cast<size_t>(p) < claimed_.size())
                    claimed_[static_cast<size_t>(p)] = 0;
                motion->path.reset();
            }
            continue;
        }
        if (!motion->path) {
            StartFlying(*motion);
        } else {
            motion->path->Step(dt, space, claimed_);
        }
        Apply(*motion);
    }
}

}  // namespace quill
