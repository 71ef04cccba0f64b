// Which pixels two frames of the scene draw differently: nothing when nothing changed, the old and new place
// of what changed, everything when the view or the light changed.
#include "platform/render/scene_frame.h"

#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

constexpr int Width = 432, Height = 768;

// What an upload gives the renderer: the mesh's bounds for its current version.
void Prepare(Mesh& mesh) {
    mesh.gpu.boundsMin = mesh.BoundsMin();
    mesh.gpu.boundsMax = mesh.BoundsMax();
    // Gather calls this for the meshes it meets, so no GL upload is needed. Carrying the version
    // over is what lets the "mesh edited" case, which bumps the version and leaves the vertices
    // alone, still differ between two frames.
    mesh.gpu.uploadedVersion = mesh.version;
}

// The upper edges are exclusive, so rectangles that merely touch do not overlap: x ranges 0 to 10
// and 10 to 20 fail on 10 < 10.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
bool Contains(const PixelRect& outer, const PixelRect& inner) {
    // Growing `outer` by `inner` changes nothing exactly when `inner` does not stick out. The
    // tests also pass the empty rectangle of a thing that is no longer drawn, and rely on the
    // union ignoring it.
    return outer.Union(inner) == outer;
}

// A camera at z = -6 looking along +Z at two boxes, "left" and "right", well apart, under the scene's light.
struct TwoBoxes {
    TwoBoxes() {
        Object* cam = e.Create("camera");
        cam->GetTransform().SetLocalPosition({0, 0, -6});
        camera = cam->AddComponent<Camera>();
        lighting = e.Create("light")->AddComponent<SceneLighting>();
        left = Box("left", {-1.5f, 0, 0});
        right = Box("right", {1.5f, 0, 0});
    }

    MeshRenderer* Box(const std::string& name, glm::vec3 at) {
        Object* o = e.Create(name);
        o->GetTransform().SetLocalPosition(at);
        return o->AddComponent<MeshRenderer>(shapes::Box({1, 1, 1}), Material::Colored(Color::White()));
    }

    // Takes a snapshot of the world as it stands now, so a test gathers, changes something,
    // gathers again and compares the two. The size can be overridden to imitate a resized target.
    SceneFrame Gather(int width = Width, int height = Height) {
        return SceneFrame::Gather(e.world, width, height, Prepare);
    }
    // The pixels `r` covers in `frame`.
    static PixelRect RectOf(const SceneFrame& frame, const Component* r) {
        // Starts empty and grows over the draws that came from `r`, since one component may give
        // several. A component with no draw in the frame yields an empty rectangle.
        PixelRect rect;
        for (const SceneDraw& d : frame.draws) {
            if (d.source == r) rect = rect.Union(d.rect);
        }
        return rect;
    }

    Engine e;
    Camera* camera = nullptr;
    SceneLighting* lighting = nullptr;
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
};

// Gives each TEST_F its own scene. The table tests use plain TEST and build a TwoBoxes per case
// instead, so one case's change cannot leak into the next.
class SceneFrameTest : public ::testing::Test, public TwoBoxes {};

TEST_F(SceneFrameTest, TheSameFrameTwiceChangesNoPixel) {
    const SceneFrame before = Gather();
    // Time passes but nothing is altered, so stepping the engine must not count as a change by
    // itself.
    e.Step(3);
    EXPECT_TRUE(ChangedPixels(before, Gather()).Empty());
}

TEST(SceneFrameChangeTest, AChangeToOneThingRedrawsItsOldAndNewPlaceOnly) {
    const std::pair<const char*, std::function<void(TwoBoxes&)>> cases[] = {
        {"moved",
         [](TwoBoxes& t) {
             t.left->GetTransform().SetLocalPosition({-1.3f, 0.2f, 0});
         }},
        {"turned",
         [](TwoBoxes& t) { t.left->GetTransform().SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 1, 0))); }},
        {"tinted", [](TwoBoxes& t) { t.left->material->baseColor = Color::Hex(0xff8800); }},
        {"mesh edited", [](TwoBoxes& t) { ++t.left->mesh->version; }},
        {"textured", [](TwoBoxes& t) { t.left->material->texture = Texture::Solid(2, 2, 9, 9, 9, 255); }},
        {"hidden", [](TwoBoxes& t) { t.left->visible = false; }},
        {"object off", [](TwoBoxes& t) { t.left->GetObject().SetActive(false); }},
        {"on a layer the camera leaves out",
         [](TwoBoxes& t) {
             t.left->GetObject().SetLayer(5);
             // Clears bit 5 alone, so only the left box's new layer is left out. The right box
             // must stay untouched, which means a new mask may not be treated as a new view that
             // redraws everything.
             t.camera->cullingMask = ~(1u << 5);
         }},
        {"see-through", [](TwoBoxes& t) { t.left->material->baseColor.a = 0.5f; }},
    };
    for (const auto& [name, change] : cases) {
        TwoBoxes t;
        const SceneFrame before = t.Gather();
        change(t);
        t.e.Step();
        const SceneFrame now = t.Gather();
        const PixelRect changed = ChangedPixels(before, now);
        // The old place needs redrawing to wipe the box away, the new one to show it. Where the
        // change removes the box, its rectangle in `now` is empty and this first check carries the
        // case.
        EXPECT_TRUE(Contains(changed, TwoBoxes::RectOf(before, t.left))) << name;
        EXPECT_TRUE(Contains(changed, TwoBoxes::RectOf(now, t.left))) << name;
        EXPECT_FALSE(Overlaps(changed, TwoBoxes::RectOf(now, t.right))) << name;
    }
}

TEST_F(SceneFrameTest, ATextureRepaintedInPlaceRedrawsWhatShowsIt) {
    left->material->texture = Texture::Solid(2, 2, 9, 9, 9, 255);
    const SceneFrame before = Gather();
    // Both frames refer to the same texture object with the same pixels, so only this mark can
    // tell them apart. The earlier frame therefore has to have recorded the texture's state when
    // it was gathered.
    left->material->texture->MarkChanged({0, 0, 1, 1});
    const PixelRect changed = ChangedPixels(before, Gather());
    EXPECT_TRUE(Contains(changed, RectOf(before, left)));
    EXPECT_FALSE(Overlaps(changed, RectOf(before, right)));
}

TEST(SceneFrameChangeTest, ANewViewOrLightRedrawsEverything) {
    const PixelRect whole{0, 0, Width, Height};
    const std::pair<const char*, std::function<void(TwoBoxes&)>> cases[] = {
        {"camera moved",
         [](TwoBoxes& t) {
             t.camera->GetTransform().SetLocalPosition({0, 0.1f, -6});
         }},
        {"camera zoomed", [](TwoBoxes& t) { t.camera->fieldOfView = 50.0f; }},
        {"background", [](TwoBoxes& t) { t.camera->backgroundColor = Color::Black(); }},
        {"second camera", [](TwoBoxes& t) { t.e.Create("overlay")->AddComponent<Camera>()->depth = 1; }},
        {"light turned",
         [](TwoBoxes& t) {
             t.lighting->lightDirection = {0, -1, 0};
         }},
        {"light dimmed", [](TwoBoxes& t) { t.lighting->lightIntensity = 0.5f; }},
        {"fog off", [](TwoBoxes& t) { t.lighting->fog = false; }},
    };
    for (const auto& [name, change] : cases) {
        TwoBoxes t;
        const SceneFrame before = t.Gather();
        change(t);
        // Compared for equality rather than containment: the result has to be the exact target,
        // neither short of it nor past its edges. No engine step is needed, as Gather reads the
        // changed camera and light directly.
        EXPECT_EQ(ChangedPixels(before, t.Gather()), whole) << name;
    }
    TwoBoxes t;
    // A resized target is redrawn at its new size, here 432 x 769. The scene is the same for both
    // gathers, so the order in which the arguments are evaluated does not matter.
    EXPECT_EQ(ChangedPixels(t.Gather(), t.Gather(Width, Height + 1)), (PixelRect{0, 0, Width, Height + 1}));
}

TEST_F(SceneFrameTest, BlendedThingsThatSwapPlacesInTheOrderRedrawBoth) {
    auto sprite = [&](const std::string& name, glm::vec3 at, int order) {
        Object* o = e.Create(name);
        o->GetTransform().SetLocalPosition(at);
        auto* s = o->AddComponent<SpriteRenderer>();
        // Alpha 128 makes the sprite blend with what lies behind it, so the drawing order affects
        // the resulting colour.
        s->sprite = Sprite::FromTexture(Texture::Solid(2, 2, 255, 255, 255, 128));
        s->sortingOrder = order;
        return s;
    };
    SpriteRenderer* back = sprite("back", {0, 2, 0}, 0);
    SpriteRenderer* front = sprite("front", {0.2f, 2, 0}, 1);
    const SceneFrame before = Gather();
    // Going from 0 to 2 lifts `back` over `front`, which stays at 1. Neither sprite moves and
    // `front` itself is unaltered, yet both have to be redrawn.
    back->sortingOrder = 2;
    const SceneFrame now = Gather();
    const PixelRect changed = ChangedPixels(before, now);
    EXPECT_TRUE(Contains(changed, RectOf(now, back)));
    EXPECT_TRUE(Contains(changed, RectOf(now, front)));
    EXPECT_FALSE(Overlaps(changed, RectOf(now, left)));
}

TEST_F(SceneFrameTest, ParticlesRedrawWhereTheyWereAndAreUntilTheyAreGone) {
    auto* ps = e.Create("sparkle")->AddComponent<ParticleSystem>();
    ps->GetTransform().SetLocalPosition({0, 2, 0});
    // The particle tests see a one second life end after about thirty steps, so 0.2 lasts about
    // six: the particles still live three steps after Emit and are gone ten steps later.
    ps->lifetime = 0.2f;
    e.Step();
    SceneFrame before = Gather();
    ps->Emit(4);
    e.Step();
    SceneFrame now = Gather();
    const PixelRect born = ChangedPixels(before, now);
    EXPECT_TRUE(Contains(born, RectOf(now, ps)));
    // Without this, the containment check above could pass on two empty rectangles.
    EXPECT_FALSE(born.Empty());
    EXPECT_FALSE(Overlaps(born, RectOf(now, left)));
    e.Step(2);
    before = Gather();
    e.Step(10);  // faded out
    now = Gather();
    EXPECT_TRUE(RectOf(now, ps).Empty());
    // Nothing of the system is drawn any more, but the pixels it last covered still have to be
    // cleared.
    EXPECT_TRUE(Contains(ChangedPixels(before, now), RectOf(before, ps)));
}

TEST(ProjectedRectTest, BoxesBehindTheEyeCoverAllAndBoxesOutOfViewNothing) {
    // Looks along +Z, with an aspect of 0.5 to match the 400 x 800 target. Translating this matrix
    // moves the box before it is projected. At z = 0.2 the box spans -0.3 to 0.7, and corners
    // behind the eye have no usable projection, so the whole target is the answer that cannot miss
    // a pixel. At x = 50 and z = 5 the view reaches only about 1.5 to the side, far short of the
    // box.
    const glm::mat4 viewProj = glm::perspectiveLH(1.0f, 0.5f, 0.1f, 100.0f);
    const glm::vec3 unit(0.5f);
    // In front, in the middle: a small rectangle around the centre.
    const PixelRect middle = ProjectedRect(glm::translate(viewProj, {0, 0, 5}), -unit, unit, 400, 800);
    EXPECT_FALSE(middle.Empty());
    // The target's centre is (200, 400), so these are the four pixels around it.
    EXPECT_TRUE(Contains(middle, PixelRect{199, 399, 201, 401}));
    // The near face, at z = 4.5, covers about 163 x 163 pixels, some 26,500 against the limit of
    // 32,000.
    EXPECT_LT(middle.Area(), 400 * 800 / 10);
    // Reaching behind the eye: the whole target.
    EXPECT_EQ(ProjectedRect(glm::translate(viewProj, {0, 0, 0.2f}), -unit, unit, 400, 800),
              (PixelRect{0, 0, 400, 800}));
    // Far off to the side: no pixel.
    EXPECT_TRUE(ProjectedRect(glm::translate(viewProj, {50, 0, 5}), -unit, unit, 400, 800).Empty());
}

}  // namespace
}  // namespace quill::platform
