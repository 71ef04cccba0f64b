// Gathering a frame of the scene and finding the pixels that changed between two frames.
#include "platform/render/scene_frame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vector_relational.hpp>

#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/particles.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

// The unit quad the renderer draws shadows, sprites and particles with.
constexpr glm::vec3 QuadMin{-0.5f, -0.5f, 0.0f}, QuadMax{0.5f, 0.5f, 0.0f};

// Blob shadows: a dark green that reads as shade on the lawn.
constexpr Color ShadowColor{0.16f, 0.22f, 0.12f, 1.0f};

}  // namespace

// Turns the world into an ordered list of draws for each camera, each with the screen rectangle it
// may touch, and compares two such lists to find what must be redrawn. Gathering goes camera by
// camera in depth order, and within a camera pass by pass, because blended draws depend on what
// was drawn before them. Every draw gets its rectangle through the same projection of a
// model-space box. The comparison matches draws by identity, not position in the list, and joins
// the rectangles of those that differ, so a rectangle that is too large costs work while one that
// is too small would leave stale pixels.
PixelRect PixelRect::Union(const PixelRect& other) const {
    if (other.Empty()) return *this;
    if (Empty()) return other;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

// An empty rectangle stays empty; growing it would invent an area to redraw where nothing changed.
PixelRect PixelRect::Grown(int by, int width, int height) const {
    if (Empty()) return *this;
    return {std::max(0, x0 - by), std::max(0, y0 - by), std::min(width, x1 + by), std::min(height, y1 + by)};
}

// A box is convex, so while it lies in front of the eye the extremes of its eight projected
// corners enclose everything it covers.
PixelRect ProjectedRect(const glm::mat4& modelViewProj, const glm::vec3& boundsMin,
                        const glm::vec3& boundsMax, int width, int height) {
    const PixelRect whole{0, 0, width, height};
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 p((i & 1) ? boundsMax.x : boundsMin.x, (i & 2) ? boundsMax.y : boundsMin.y,
                          (i & 4) ? boundsMax.z : boundsMin.z);
        const glm::vec4 c = modelViewProj * glm::vec4(p, 1.0f);
        // At or behind the eye the division by w loses its meaning and the corner could land
        // anywhere, so the whole target is the answer that cannot miss a pixel.
        if (c.w <= 1e-5f) return whole;
        const glm::vec2 ndc(c.x / c.w, c.y / c.w);
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    // Maps -1 to 0, 0 to the middle and 1 to `size`. Y is not flipped, as rows count from the
    // bottom.
    auto toPixels = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    auto clampTo = [](float v, int size) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    // Rounds outward and adds one pixel: in a width of 200, -0.5 to 0.5 becomes 50 to 150 and then
    // 49 to 151. A box beyond an edge clamps to the same value on both sides, which makes the
    // rectangle empty.
    return {clampTo(std::floor(toPixels(lo.x, width)) - 1.0f, width),
            clampTo(std::floor(toPixels(lo.y, height)) - 1.0f, height),
            clampTo(std::ceil(toPixels(hi.x, width)) + 1.0f, width),
            clampTo(std::ceil(toPixels(hi.y, height)) + 1.0f, height)};
}

// The versions catch edits made in place, where the mesh or texture pointer stays equal. `camera`
// is just an index, so the views themselves have to be compared separately, as ChangedPixels does
// first.
bool SceneDraw::SameLook(const SceneDraw& o) const {
    return source == o.source && part == o.part && camera == o.camera && pass == o.pass && mesh == o.mesh &&
           meshVersion == o.meshVersion && material == o.material && textureVersion == o.textureVersion &&
           tint == o.tint && model == o.model && onTop == o.onTop;
}

SceneFrame SceneFrame::Gather(World& world, int width, int height,
                              const std::function<void(Mesh&)>& prepare) {
    SceneFrame frame;
    frame.width = width;
    frame.height = height;
    SceneManager& scenes = world.Scenes();
    std::vector<Camera*> cameras;
    for (Camera* c : scenes.FindComponents<Camera>()) {
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    }
    // Lower depth draws first; cameras of equal depth keep the order they were found in, so the
    // frame does not vary between calls.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Supplies the component's default light and fog when the scene has none.
    SceneLighting fallback;
    SceneLighting* lighting = scenes.FindComponent<SceneLighting>();
    const SceneLighting& env = lighting ? *lighting : fallback;
    frame.environment = {glm::normalize(env.lightDirection),
                         glm::vec3(env.lightColor.r, env.lightColor.g, env.lightColor.b) * env.lightIntensity,
                         env.ambientColor,
                         env.fogColor,
                         env.fogStart,
                         env.fogEnd,
                         env.fog};
    const auto meshes = scenes.FindComponents<MeshRenderer>();
    auto sprites = scenes.FindComponents<SpriteRenderer>();
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](SpriteRenderer* a, SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    const auto particles = scenes.FindComponents<ParticleSystem>();
    const auto shadows = scenes.FindComponents<BlobShadow>();
    const float aspect = static_cast<float>(width) / static_cast<float>(height);

    for (Camera* cam : cameras) {
        // Taken before the push, so it is the index this view is about to get.
        const size_t camera = frame.cameras.size();
        SceneCameraView view;
        view.viewProj = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
        view.eye = cam->GetTransform().Position();
        view.rotation = cam->GetTransform().Rotation();
        view.clearsColor = cam->clearsColor;
        view.background = cam->backgroundColor;
        frame.cameras.push_back(view);
        // Each layer is one bit of the mask: layer 3 is tested against 8.
        auto seen = [&](const Component& c) {
            return (cam->cullingMask & (1u << c.GetObject().Layer())) != 0;
        };
        // The model matrix must already be set, since the rectangle is computed from it.
        auto add = [&](SceneDraw d, const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
            d.camera = camera;
            if (d.material.texture) d.textureVersion = d.material.texture->version;
            d.rect = ProjectedRect(view.viewProj * d.model, boundsMin, boundsMax, width, height);
            frame.draws.push_back(std::move(d));
        };
        // Copies the material by value, so a later edit to the shared material shows up as a
        // difference between frames. The mesh bounds must be current, so `prepare` has to run
        // before this for a mesh whose version changed.
        auto meshDraw = [&](MeshRenderer& r, ScenePass pass, const glm::mat4& model) {
            SceneDraw d;
            d.source = &r;
            d.pass = pass;
            d.mesh = r.mesh;
            d.meshVersion = r.mesh->version;
            if (r.material) d.material = *r.material;
            d.model = model;
            add(std::move(d), r.mesh->gpu.boundsMin, r.mesh->gpu.boundsMax);
        };

        // Opaque meshes near to far, so nearer ones hide what is behind before it is shaded; a mesh around
        // the eye (the sky) goes after the rest.
        struct Opaque {
            MeshRenderer* renderer;
            glm::mat4 model;
            bool aroundEye;
            float key;  // distance to the eye, or the size of a mesh around it
        };
        std::vector<Opaque> opaque;
        std::vector<MeshRenderer*> transparent;
        for (MeshRenderer* r : meshes) {
            if (!r->IsActiveAndEnabled() || !r->visible || !r->mesh || !seen(*r)) continue;
            // A base colour with alpha below 1 makes a mesh transparent even without the flag. A
            // mesh without a material counts as opaque.
            if (r->material && (r->material->transparent || r->material->baseColor.a < 1.0f)) {
                transparent.push_back(r);
                continue;
            }
            Mesh& mesh = *r->mesh;
            // Has to come before the frustum test, which would otherwise use bounds of an older
            // version or none.
            if (mesh.gpu.uploadedVersion != mesh.version) prepare(mesh);
            const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
            if (BoxOutsideFrustum(view.viewProj * model, mesh.gpu.boundsMin, mesh.gpu.boundsMax)) continue;
            // Encloses the transformed corners in a world-aligned box. For a rotated mesh it is
            // looser than the mesh itself, which is good enough for sorting.
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 8; ++i) {
                const glm::vec3 corner((i & 1) ? mesh.gpu.boundsMax.x : mesh.gpu.boundsMin.x,
                                       (i & 2) ? mesh.gpu.boundsMax.y : mesh.gpu.boundsMin.y,
                                       (i & 4) ? mesh.gpu.boundsMax.z : mesh.gpu.boundsMin.z);
                const glm::vec3 w(model * glm::vec4(corner, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            const bool around =
                glm::all(glm::lessThanEqual(lo, view.eye)) && glm::all(glm::lessThanEqual(view.eye, hi));
            // Around the eye the key is the box diagonal, so a small enclosing mesh precedes a
            // larger one. Otherwise it is the distance to the box centre: a box from (-1, 0, 4) to
            // (1, 2, 6) seen from (0, 1, 0) has its centre at (0, 1, 5) and key 5.
            opaque.push_back(
                {r, model, around, around ? glm::length(hi - lo) : glm::length((lo + hi) * 0.5f - view.eye)});
        }
        // The two kinds of key are not comparable, so the flag decides first and keys are compared
        // within one group.
        std::stable_sort(opaque.begin(), opaque.end(), [](const Opaque& a, const Opaque& b) {
            return a.aroundEye != b.aroundEye ? !a.aroundEye : a.key < b.key;
        });
        for (const Opaque& o : opaque) meshDraw(*o.renderer, ScenePass::Opaque, o.model);

        // Blob shadows lie on the ground just above it, before anything see-through is blended over them. 2
        // mm is far more than the depth buffer resolves at garden distances, so they need no polygon offset.
        for (BlobShadow* b : shadows) {
            if (!b->IsActiveAndEnabled() || !seen(*b)) continue;
            const Transform& t = b->GetTransform();
            const glm::vec3 at = t.TransformPoint(b->center);
            const glm::vec3 scale = t.LossyScale();
            // Only the heading matters on flat ground. An object facing straight up or down has
            // none, and yaw falls back to 0; facing +X gives atan2(1, 0), a quarter turn.
            glm::vec3 forward = t.Forward();
            forward.y = 0.0f;
            const float yaw = glm::length(forward) > 1e-4f ? std::atan2(forward.x, forward.z) : 0.0f;
            // The quad meets these steps in reverse order: it is scaled, tipped from upright to
            // flat, turned by the yaw and then moved. Tipping sends its y axis along z, which is
            // why `size.y` is multiplied by `scale.z` below.
            glm::mat4 model = glm::translate(glm::mat4(1), {at.x, b->groundHeight + 0.002f, at.z});
            model = glm::rotate(model, yaw, {0, 1, 0});
            model = glm::rotate(model, glm::half_pi<float>(), {1, 0, 0});
            model = glm::scale(model, {b->size.x * scale.x, b->size.y * scale.z, 1.0f});
            SceneDraw d;
            d.source = b;
            d.pass = ScenePass::Shadow;
            d.material.unlit = true;
            d.tint = ShadowColor.WithAlpha(b->opacity);
            d.model = model;
            add(std::move(d), QuadMin, QuadMax);
        }

        // Measured to the object's position, not to its bounds, so a transparent mesh sorts by
        // where its origin is.
        auto depthOf = [&](MeshRenderer* r) { return glm::length(r->GetTransform().Position() - view.eye); };
        std::stable_sort(transparent.begin(), transparent.end(),
                         [&](MeshRenderer* a, MeshRenderer* b) { return depthOf(a) > depthOf(b); });
        for (MeshRenderer* r : transparent) {
            // Transparent meshes were set aside before the opaque loop reached its own `prepare`
            // call, so theirs happens here.
            if (r->mesh->gpu.uploadedVersion != r->mesh->version) prepare(*r->mesh);
            meshDraw(*r, ScenePass::Transparent, r->GetTransform().LocalToWorldMatrix());
        }

        for (SpriteRenderer* s : sprites) {
            if (!s->IsActiveAndEnabled() || !s->sprite || !seen(*s)) continue;
            // A billboard takes the camera's rotation and its own position; the object's rotation
            // and scale drop out, while `size` still applies.
            glm::mat4 model = s->billboard ? glm::translate(glm::mat4(1), s->GetTransform().Position()) *
                                                 glm::mat4_cast(view.rotation)
                                           : s->GetTransform().LocalToWorldMatrix();
            SceneDraw d;
            d.source = s;
            d.pass = ScenePass::Sprite;
            d.material.unlit = true;
            d.material.texture = s->sprite->texture;
            d.tint = s->color;
            d.model = model * glm::scale(glm::mat4(1), glm::vec3(s->size, 1.0f));
            add(std::move(d), QuadMin, QuadMax);
        }

        for (ParticleSystem* ps : particles) {
            if (!ps->IsActiveAndEnabled()) continue;
            for (size_t i = 0; i < ps->Particles().size(); ++i) {
                const ParticleSystem::Particle& p = ps->Particles()[i];
                SceneDraw d;
                d.source = ps;
                // Identifies a particle by its index. When an earlier one expires, the later ones
                // shift down and compare as changed, which redraws both their old and new places.
                d.part = i;
                d.pass = ScenePass::Particle;
                d.material.unlit = true;
                d.material.texture = ps->sprite ? ps->sprite->texture : nullptr;
                // Feedback drawn on top stands far out only to be placed under the finger: no fog on it.
                d.material.receivesFog = !ps->drawOnTop;
                d.tint = ps->ColorOf(p);
                d.onTop = ps->drawOnTop;
                // Particle positions are used as world coordinates, without the system's own
                // transform, so moving the object does not drag along particles already emitted.
                d.model = glm::translate(glm::mat4(1), p.position) * glm::mat4_cast(view.rotation) *
                          glm::scale(glm::mat4(1), glm::vec3(ps->SizeOf(p)));
                add(std::move(d), QuadMin, QuadMax);
            }
        }
    }
    return frame;
}

PixelRect ChangedPixels(const SceneFrame& before, const SceneFrame& now) {
    const PixelRect whole{0, 0, now.width, now.height};
    // Any of these can affect every pixel, so comparing single draws would be pointless. Past this
    // point equal camera indices mean equal views.
    if (before.width != now.width || before.height != now.height || before.cameras != now.cameras ||
        before.environment != now.environment)
        return whole;
    using Key = std::tuple<const void*, size_t, size_t, ScenePass>;
    // The pass is part of the identity, so a mesh that turns from opaque to transparent counts as
    // one draw gone and another added.
    auto keyOf = [](const SceneDraw& d) { return Key{d.source, d.part, d.camera, d.pass}; };
    std::map<Key, const SceneDraw*> old;
    for (const SceneDraw& d : before.draws) old.emplace(keyOf(d), &d);
    PixelRect changed;
    // Blended draws lay over each other in order: when that order changes, so may every pixel they share.
    std::vector<const SceneDraw*> blendedBefore, blendedNow;
    for (const SceneDraw& d : now.draws) {
        auto it = old.find(keyOf(d));
        if (it == old.end()) {
            changed = changed.Union(d.rect);
            continue;
        }
        // Both rectangles are needed: the old one to uncover what was behind, the new one to paint
        // the draw where it is now.
        if (!d.SameLook(*it->second)) changed = changed.Union(d.rect).Union(it->second->rect);
        if (d.pass != ScenePass::Opaque) blendedNow.push_back(&d);
        // Removing each match leaves in `old` just the draws that vanished, which both the next
        // loop and the filter after it rely on.
        old.erase(it);
    }
    for (const auto& [key, d] : old) changed = changed.Union(d->rect);
    for (const SceneDraw& d : before.draws) {
        // Keeps the blended draws that also exist now. As the key includes the pass and each key
        // occurs once per frame, this list has the same members and length as `blendedNow`, so one
        // index serves both.
        if (d.pass != ScenePass::Opaque && !old.count(keyOf(d))) blendedBefore.push_back(&d);
    }
    // Skips the part where both orders agree. From A, B, C to A, C, B it stops at 1, and the loop
    // below adds the rectangles of B and C but not of A.
    size_t first = 0;
    while (first < blendedNow.size() && keyOf(*blendedNow[first]) == keyOf(*blendedBefore[first])) ++first;
    for (size_t i = first; i < blendedNow.size(); ++i)
        changed = changed.Union(blendedNow[i]->rect).Union(blendedBefore[i]->rect);
    return changed;
}

}  // namespace quill::platform
