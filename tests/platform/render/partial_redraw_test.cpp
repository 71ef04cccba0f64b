// A renderer that keeps its last frame and redraws only what changed (and keeps an unchanged UI) shows,
// frame after frame, exactly what a fresh renderer draws of the same scene. Runs on SDL's offscreen driver
// (Mesa's software renderer, with its edge filter) and skips where no GL context opens.
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec2.hpp>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/app/sdl_presenter.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"
#include "platform/render/vertex_packing.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

// The GL driver keeps allocations of its own until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri\nleak:libLLVM\nleak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:"
           "libSDL2\n";
}

namespace quill::platform {
namespace {

using quill::testing::Engine;

constexpr int Width = 180, Height = 320;
constexpr float Scale = 0.8f;

class PartialRedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Video and its GL library stay loaded for the rest of the process, so the driver is never unloaded
        // and what it keeps until exit is still reachable from it when leaks are looked for.
        static const bool videoKept =
            SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        if (!videoKept) GTEST_SKIP() << "no video: " << SDL_GetError();
        WindowOptions window;
        window.width = Width;
        window.height = Height;
        window.hidden = true;
        std::string error;
        presenter = SdlPresenter::Open(e.world, e.app, window, &error);
        if (!presenter) GTEST_SKIP() << "no GL context: " << error;
        presenter->Attach();
        e.world.Display().resolutionScale = Scale;
        presenter->SetUiBuilder([this](World&, UiDrawList& list, const TextMeasurer*) {
            UiImageItem panel;
            panel.min = {10, 10};
            panel.max = {170, 60};
            panel.color = panelColor;
            panel.cornerRadius = 12;
            list.Add(panel);
        });

        Object* cam = e.Create("camera");
        cam->GetTransform().SetLocalPosition({0, 1.5f, -5});
        cam->GetTransform().LookAt({0, 0, 0});
        camera = cam->AddComponent<Camera>();
        e.Create("light")->AddComponent<SceneLighting>();
        e.Create("ground")->AddComponent<MeshRenderer>(shapes::Plane(8, 8, 4),
                                                       Material::Colored(Color::Hex(0x6aae57)));
        left = Thing("left", {-1.2f, 0.5f, 0}, Color::Hex(0xd0a080));
        right = Thing("right", {1.2f, 0.5f, 0}, Color::Hex(0x8090d0));
        left->GetObject().AddComponent<BlobShadow>()->size = {1.2f, 1.2f};
        glass = Thing("glass", {0.3f, 0.6f, -1}, Color::Hex(0xffffff, 0.4f));
        sparkle = e.Create("sparkle")->AddComponent<ParticleSystem>();
        sparkle->GetTransform().SetLocalPosition({0, 1.2f, 0});
        sparkle->lifetime = 0.3f;
    }

    MeshRenderer* Thing(const std::string& name, glm::vec3 at, Color color) {
        Object* o = e.Create(name);
        o->GetTransform().SetLocalPosition(at);
        return o->AddComponent<MeshRenderer>(shapes::Sphere(0.5f, 10, 14), Material::Colored(color));
    }

    // After a frame: what the window shows equals a fresh renderer's picture of the same state.
    void ExpectSameAsFresh(const char* step) {
        const std::vector<uint8_t> kept = presenter->CapturePixels();
        GlRenderer fresh(false, presenter->Font());
        fresh.RenderFrame(e.world, presenter->LastUi(), Width, Height, Scale);
        const std::vector<uint8_t> drawn = fresh.ReadPixels(Width, Height);
        ASSERT_EQ(kept.size(), drawn.size());
        size_t differing = 0;
        for (size_t i = 0; i < kept.size(); ++i) differing += kept[i] != drawn[i];
        EXPECT_EQ(differing, 0u) << step;
    }

    Engine e;
    std::unique_ptr<SdlPresenter> presenter;
    Color panelColor = Color::Hex(0xfff4e0, 0.9f);
    Camera* camera = nullptr;
    MeshRenderer* left = nullptr;
    MeshRenderer* right = nullptr;
    MeshRenderer* glass = nullptr;
    ParticleSystem* sparkle = nullptr;
};

TEST_F(PartialRedrawTest, EveryFrameShowsWhatAFreshRendererDraws) {
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first frame", [] {}},
        {"nothing changed", [] {}},
        {"one thing moved",
         [&] {
             left->GetTransform().SetLocalPosition({-0.9f, 0.6f, 0.2f});
         }},
        {"moved behind the glass",
         [&] {
             right->GetTransform().SetLocalPosition({0.3f, 0.5f, 0.5f});
         }},
        {"tinted", [&] { left->material->baseColor = Color::Hex(0xe06060); }},
        {"see-through", [&] { right->material->baseColor.a = 0.6f; }},
        {"particles", [&] { sparkle->Emit(6); }},
        {"particles fly", [] {}},
        {"hidden", [&] { left->visible = false; }},
        {"the UI changed", [&] { panelColor = Color::Hex(0xffd0d0, 0.8f); }},
        {"the view moved",
         [&] {
             camera->GetTransform().SetLocalPosition({0.4f, 1.6f, -5});
         }},
        {"particles gone", [&] { e.Step(12); }},
    };
    for (const auto& [name, change] : steps) {
        change();
        e.Step();
        ExpectSameAsFresh(name);
    }
}

// Meshes packed ahead of their first draw (as the start-up worker does) free their vertices then and go
// up as packed; one that keeps its vertices and is edited since goes up as edited. Nothing packed is held
// after the upload.
TEST_F(PartialRedrawTest, MeshesPackedAheadGoUpAsTheyAreAtTheirFirstDraw) {
    right->mesh->keepVertices = true;
    PrepareDrawableMeshUploads(e.world.Scenes());
    for (MeshRenderer* r : {left, right, glass}) {
        ASSERT_TRUE(r->mesh->gpu.prepared);
        EXPECT_EQ(r->mesh->gpu.prepared->version, r->mesh->version);
    }
    EXPECT_TRUE(left->mesh->Released());
    EXPECT_FALSE(right->mesh->Released());
    for (Vertex& v : right->mesh->vertices) v.position.y += 0.5f;
    ++right->mesh->version;
    e.Step();
    for (MeshRenderer* r : {left, right, glass}) EXPECT_FALSE(r->mesh->gpu.prepared);
    EXPECT_NEAR(right->mesh->gpu.boundsMax.y, 1.0f, 1e-4f);
    EXPECT_NEAR(left->mesh->gpu.boundsMax.y, 0.5f, 1e-4f);
    ExpectSameAsFresh("packed ahead");
}

// Meshes built hidden and marked under their root wait in the packed form once the drawn ones are packed,
// keeping only the outline asked for; other hidden meshes are left whole. Shown later, they draw as if
// never packed.
TEST_F(PartialRedrawTest, HiddenMeshesPackedUnderARootDrawTheSameWhenShown) {
    Object* root = e.Create("hiddenRoot");
    Object* first = e.Create("first", root);
    first->GetTransform().SetLocalPosition({-0.4f, 0.4f, -1.5f});
    auto* plain = first->AddComponent<MeshRenderer>(shapes::Box({0.5f, 0.5f, 0.5f}),
                                                    Material::Colored(Color::Hex(0xc08040)));
    Object* second = e.Create("second", root);
    second->GetTransform().SetLocalPosition({0.5f, 0.3f, -1.5f});
    auto* outlined = second->AddComponent<MeshRenderer>(shapes::Sphere(0.3f, 8, 10),
                                                        Material::Colored(Color::Hex(0x40a0c0)));
    outlined->mesh->keepOutline = true;
    root->SetActive(false);
    Object* other = e.Create("otherHidden");
    auto* unmarked = other->AddComponent<MeshRenderer>(shapes::Box({0.2f, 0.2f, 0.2f}),
                                                       Material::Colored(Color::Hex(0x808080)));
    other->SetActive(false);
    e.Step();

    PackWhileHidden(*root);
    EXPECT_FALSE(plain->mesh->Released()) << "marking alone packs nothing";
    PrepareDrawableMeshUploads(e.world.Scenes());
    EXPECT_FALSE(unmarked->mesh->gpu.prepared);
    EXPECT_FALSE(unmarked->mesh->Released());
    for (MeshRenderer* r : {plain, outlined}) {
        ASSERT_TRUE(r->mesh->gpu.prepared);
        EXPECT_TRUE(r->mesh->Released());
    }
    EXPECT_FALSE(plain->mesh->HasOutline());
    EXPECT_TRUE(outlined->mesh->HasOutline());
    EXPECT_FALSE(outlined->mesh->Outline().positions.empty());

    root->SetActive(true);
    e.Step();
    for (MeshRenderer* r : {plain, outlined}) {
        EXPECT_FALSE(r->mesh->gpu.prepared);
        EXPECT_FALSE(r->mesh->gpu.chunks.empty());
    }
    ExpectSameAsFresh("shown after packing");
}

// A copy of a mesh made after it was packed shares the packed form; both copies go up whole.
TEST_F(PartialRedrawTest, ACopyOfAPackedMeshGoesUpWholeToo) {
    PrepareDrawableMeshUploads(e.world.Scenes());
    auto copy = std::make_shared<Mesh>(*left->mesh);
    Object* twin = e.Create("twin");
    twin->GetTransform().SetLocalPosition({0.0f, 0.5f, 1.0f});
    twin->AddComponent<MeshRenderer>(copy, Material::Colored(Color::Hex(0x80d090)));
    e.Step();
    ASSERT_FALSE(left->mesh->gpu.chunks.empty());
    EXPECT_EQ(copy->gpu.chunks.size(), left->mesh->gpu.chunks.size());
    EXPECT_EQ(copy->gpu.chunks.front().indexCount, left->mesh->gpu.chunks.front().indexCount);
    ExpectSameAsFresh("copy of a packed mesh");
}

// Thousands of copies of one blade drawn as instances look as the same copies merged into one mesh do (but
// for rounding at a few edge pixels), and a partial redraw that leaves out some of their chunks still shows
// what a fresh renderer draws.
TEST_F(PartialRedrawTest, InstancesDrawAsTheirCopiesMergedIntoOneMesh) {
    auto blade = shapes::Cone(0.02f, 0.1f, 3);
    auto instanced = std::make_shared<Mesh>(*blade);
    auto merged = std::make_shared<Mesh>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 3000; ++i) {
        glm::mat4 m = glm::translate(glm::mat4(1), {u(rng) * 6 - 3, 0, u(rng) * 4 - 2});
        m = glm::rotate(m, u(rng) * 6.28f, {0, 1, 0});
        m = glm::rotate(m, (u(rng) - 0.5f) * 0.7f, {1, 0, 0});
        m = glm::scale(m, {1.0f + u(rng), 0.5f + u(rng) * 2, 1.0f + u(rng)});
        const glm::vec4 tint(0.3f + 0.5f * u(rng), 0.6f + 0.4f * u(rng), 0.2f, 1.0f);
        instanced->instances.emplace_back(m, tint);
        shapes::Append(*merged, *blade, m, tint);
    }
    auto* grass = e.Create("grass")->AddComponent<MeshRenderer>(instanced, Material::Colored(Color::White()));
    e.Step();
    EXPECT_GT(instanced->gpu.chunks.size(), 1u);
    EXPECT_TRUE(instanced->instances.empty()) << "freed once on the GPU";
    const std::vector<uint8_t> asInstances = presenter->CapturePixels();

    const glm::vec3 leftAt = left->GetTransform().LocalPosition();
    left->GetTransform().SetLocalPosition(leftAt + glm::vec3(0.6f, 0, 0));
    e.Step();
    ASSERT_LT(presenter->Renderer().LastFrame().sceneRedrawnPixels, Width * Height * Scale * Scale);
    ExpectSameAsFresh("instances partly redrawn");

    left->GetTransform().SetLocalPosition(leftAt);
    grass->mesh = merged;
    e.Step();
    const std::vector<uint8_t> asOneMesh = presenter->CapturePixels();
    ASSERT_EQ(asOneMesh.size(), asInstances.size());
    // Normals are packed before the instance's turn and scale rather than after: a level or two of light.
    size_t beyondRounding = 0, far = 0;
    for (size_t i = 0; i < asOneMesh.size(); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(asOneMesh[i + c] - asInstances[i + c]));
        beyondRounding += most > 2;
        far += most > 8;
    }
    const size_t pixels = asOneMesh.size() / 4;
    EXPECT_LT(beyondRounding, pixels / 100) << "of " << pixels;
    EXPECT_LT(far, pixels / 200) << "of " << pixels;
}

// A renderer hands freed memory back (through its option) each time another mebibyte of meshes has gone
// up, and not for frames that send up little or nothing.
TEST_F(PartialRedrawTest, FreedMemoryIsHandedBackOnceAMebibyteOfMeshesHasGoneUp) {
    int calls = 0;
    GlRenderer renderer(false, presenter->Font(), RendererOptions{{}, [&calls] { ++calls; }});
    renderer.RenderFrame(e.world, presenter->LastUi(), Width, Height, Scale);
    EXPECT_EQ(calls, 0) << "a few small meshes";
    // About 1.5 MB of vertices and as much of indices: one mesh, one call once it is up.
    e.Create("lawn")->AddComponent<MeshRenderer>(shapes::Plane(8, 8, 250),
                                                 Material::Colored(Color::Hex(0x70b060)));
    renderer.RenderFrame(e.world, presenter->LastUi(), Width, Height, Scale);
    EXPECT_EQ(calls, 1);
    renderer.RenderFrame(e.world, presenter->LastUi(), Width, Height, Scale);
    EXPECT_EQ(calls, 1) << "nothing new went up";
}

// Once a texture is on the GPU its CPU pixels are freed, unless it asks to keep them (the font atlas, which
// is drawn into later); the picture does not change.
TEST_F(PartialRedrawTest, DrawnTexturesFreeTheirPixelsUnlessTheyKeepThem) {
    auto freed = Texture::Solid(4, 4, 200, 120, 60, 255);
    auto kept = Texture::Solid(4, 4, 60, 120, 200, 255);
    kept->keepPixels = true;
    left->material->texture = freed;
    right->material->texture = kept;
    e.Step();
    EXPECT_TRUE(freed->PixelsReleased());
    EXPECT_TRUE(freed->rgba.empty());
    EXPECT_FALSE(kept->PixelsReleased());
    EXPECT_EQ(kept->rgba.size(), 4u * 4u * 4u);
    EXPECT_TRUE(presenter->Font()->AtlasTexture()->keepPixels);
    ExpectSameAsFresh("pixels freed");
}

// A texture goes up with sides that are not powers of two, a side that is one a texel longer, its edge
// repeated into the extra texels; it draws as its own image: its last column and row reach the edge of what
// it covers, filtered or not.
TEST_F(PartialRedrawTest, TexturesGoUpWithSidesThatAreNotPowersOfTwoAndDrawAsTheirImage) {
    struct Shape {
        int width, height, gpuWidth, gpuHeight;
    };
    const Shape shapes[] = {{4, 4, 5, 5}, {3, 5, 3, 5}};
    // Left column, the middle, right column; a 4-texel image repeats the middle colour twice.
    const uint8_t colors[3][3] = {{220, 40, 40}, {40, 200, 60}, {50, 70, 230}};
    std::vector<std::shared_ptr<Texture>> images;
    for (const Shape& shape : shapes) {
        for (int smooth = 0; smooth < 2; ++smooth) {
            auto t = Texture::Solid(shape.width, shape.height, 0, 0, 0, 255);
            t->smooth = smooth == 1;
            for (int y = 0; y < shape.height; ++y) {
                for (int x = 0; x < shape.width; ++x) {
                    const int c = x == 0 ? 0 : x == shape.width - 1 ? 2 : 1;
                    std::copy_n(colors[c], 3, &t->rgba[(static_cast<size_t>(y) * shape.width + x) * 4]);
                }
            }
            images.push_back(t);
        }
    }
    auto at = [](size_t i) { return glm::vec2(5.0f + 44.0f * static_cast<float>(i), 100.0f); };
    presenter->SetUiBuilder([&](World&, UiDrawList& list, const TextMeasurer*) {
        for (size_t i = 0; i < images.size(); ++i) {
            UiImageItem image;
            image.min = at(i);
            image.max = image.min + glm::vec2(39, 120);
            image.color = Color::White();
            image.sprite = Sprite::FromTexture(images[i]);
            list.Add(image);
        }
    });
    e.Step();
    const std::vector<uint8_t> pixels = presenter->CapturePixels();
    for (size_t i = 0; i < images.size(); ++i) {
        const Shape& shape = shapes[i / 2];
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) +
                     (i % 2 ? ", filtered" : ", nearest"));
        EXPECT_EQ(images[i]->gpuWidth, shape.gpuWidth);
        EXPECT_EQ(images[i]->gpuHeight, shape.gpuHeight);
        EXPECT_EQ(images[i]->UvScale(), glm::vec2(static_cast<float>(shape.width) / shape.gpuWidth,
                                                  static_cast<float>(shape.height) / shape.gpuHeight));
        const glm::ivec2 corner(at(i));
        for (int y : {1, 60, 119}) {
            for (auto [x, c] : {std::pair{0, 0}, {19, 1}, {38, 2}}) {
                const uint8_t* p =
                    &pixels[(static_cast<size_t>(corner.y + y) * Width + static_cast<size_t>(corner.x + x)) *
                            4];
                for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], colors[c][k], 2) << "at " << x << ", " << y;
            }
        }
    }
}

// The glyph atlas (one channel) goes up as RGBA, whole or, for glyphs added later, region by region: text
// drawn over two frames looks as it does from an atlas sent up at once.
TEST_F(PartialRedrawTest, GlyphsAddedLaterDrawAsFromAWholeAtlas) {
    std::string text = "Hop";
    presenter->SetUiBuilder([&](World&, UiDrawList& list, const TextMeasurer*) {
        UiTextItem item;
        item.min = {0, 80};
        item.max = {180, 160};
        item.text = text;
        item.fontSize = 30;
        item.color = Color::Hex(0x40302a);
        list.Add(item);
    });
    e.Step();
    text = "Hop, Zoë!";
    e.Step();
    const std::vector<uint8_t> kept = presenter->CapturePixels();
    GlRenderer fresh(
        false, std::make_shared<FontAtlas>(FontAtlas::DefaultRegularPath(), FontAtlas::DefaultBoldPath()));
    fresh.RenderFrame(e.world, presenter->LastUi(), Width, Height, Scale);
    const std::vector<uint8_t> drawn = fresh.ReadPixels(Width, Height);
    ASSERT_EQ(kept.size(), drawn.size());
    size_t differing = 0, dark = 0;
    for (size_t i = 0; i < kept.size(); ++i) differing += kept[i] != drawn[i];
    for (size_t i = 0; i < kept.size(); i += 4) dark += kept[i] < 120;
    EXPECT_EQ(differing, 0u);
    EXPECT_GT(dark, 200u);  // the text is there
}

TEST_F(PartialRedrawTest, AnUnchangedFrameDrawsNoScenePixelAndKeepsItsUi) {
    e.Step();
    const FrameStats first = presenter->Renderer().LastFrame();
    EXPECT_EQ(first.sceneRedrawnPixels,
              static_cast<int64_t>(Width * Scale) * static_cast<int64_t>(Height * Scale));
    EXPECT_TRUE(first.uiRedrawn);
    e.Step();
    EXPECT_EQ(presenter->Renderer().LastFrame().sceneRedrawnPixels, 0);
    EXPECT_FALSE(presenter->Renderer().LastFrame().uiRedrawn);
    left->GetTransform().SetLocalPosition({-1.1f, 0.5f, 0});
    e.Step();
    const int64_t moved = presenter->Renderer().LastFrame().sceneRedrawnPixels;
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, first.sceneRedrawnPixels / 3);
    EXPECT_FALSE(presenter->Renderer().LastFrame().uiRedrawn);
    panelColor.a = 0.5f;
    e.Step();
    EXPECT_TRUE(presenter->Renderer().LastFrame().uiRedrawn);
}

// A mesh's GPU copy goes back when the last copy of the mesh goes, and the renderer frees it in the next
// frame: a scene unloaded does not leave its meshes in the driver.
TEST_F(PartialRedrawTest, AMeshThatGoesHandsItsGpuNamesBackOnceTheLastCopyGoes) {
    std::shared_ptr<Mesh> mesh = shapes::Plane(1, 1, 2);
    Object* holder = e.Create("patch");
    holder->AddComponent<MeshRenderer>(mesh, Material::Colored(Color::Hex(0x70b060)));
    e.Step();
    ASSERT_TRUE(mesh->gpu.names);
    ASSERT_NE(mesh->gpu.names->vao, 0u);
    const std::shared_ptr<std::vector<MeshGpuNames>> released = mesh->gpu.names->released;
    ASSERT_TRUE(released);
    const uint32_t vao = mesh->gpu.names->vao;
    auto copy = std::make_unique<Mesh>(*mesh);
    Destroy(holder);
    e.Step();
    mesh.reset();
    EXPECT_TRUE(released->empty()) << "a copy still draws with it";
    copy.reset();
    ASSERT_EQ(released->size(), 1u);
    EXPECT_EQ(released->front().vao, vao);
    e.Step();
    EXPECT_TRUE(released->empty()) << "freed at the next frame";
}

}  // namespace
}  // namespace quill::platform
