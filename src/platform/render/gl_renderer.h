// GlRenderer: draws the cameras' views of the scene and then the UI draw list, with OpenGL 3.3 core
// (shaders kept to what GLES 3.0 also runs). Needs a current GL context; knows nothing of windows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/render/mesh.h"
#include "platform/ui/ui_draw_list.h"

namespace quill::platform {

class Camera;
class FontAtlas;
struct PixelRect;
struct SceneFrame;
class World;
struct Mesh;
struct Texture;

struct FrameStats {
    double sceneMilliseconds = 0.0;
    double uiMilliseconds = 0.0;
    int drawCalls = 0;
    int64_t triangles = 0;   // of meshes, after leaving out the chunks no camera sees
    bool uiRedrawn = false;  // false: the UI showed what it showed the frame before, and was not drawn again
    // Scene pixels drawn: all of them, only those a change touched, or none when nothing changed.
    int64_t sceneRedrawnPixels = 0;
};

struct RendererOptions {
    // Multisamples of the scene; unset: 4 where a GPU does them for free, none on a software renderer.
    std::optional<int> samples;
    // Called after an upload that brings the meshes sent up since the last call to a mebibyte or more, their
    // packed forms freed: those blocks would otherwise stay resident under the driver's copies and the
    // frame's drawing (a scene's first frame sends up all of its meshes).
    std::function<void()> afterLargeUploads;
};

class GlRenderer {
public:
    static constexpr int GpuSamples = 4;

    // `gles` picks the GLES 3.0 shader dialect.
    GlRenderer(bool gles, std::shared_ptr<FontAtlas> font, RendererOptions options = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the scene at `scale` x the window size and the UI at the window's own size into the default
    // framebuffer of `windowWidth` x `windowHeight` pixels. A scaled or multisampled scene goes through an
    // internal target (softened by the edge filter on a software renderer) that a pass then stretches over
    // the window, laying the UI over it from a layer of its own that is drawn again only when the UI
    // changed; the target keeps the last frame, and only the pixels the scene now draws differently are
    // drawn again. Otherwise the scene and then the UI are drawn straight into the window.
    void RenderFrame(World& world, const UiDrawList& ui, int windowWidth, int windowHeight, float scale);

    // RGBA rows top to bottom of the default framebuffer (what the player sees).
    std::vector<uint8_t> ReadPixels(int width, int height) const;
    static bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

    const FrameStats& LastFrame() const { return stats_; }
    // When on, each frame waits for the GPU after the scene and after the UI, so LastFrame() times are real
    // (benchmarks); off, the driver may overlap frames.
    void SetMeasuring(bool on) { measuring_ = on; }
    // When on, every scene pixel is drawn each frame, even where nothing changed (benchmarks of the cost of
    // a frame whose view moves).
    void SetRedrawEverything(bool on) { redrawEverything_ = on; }
    // Makes the UI layer at the window's size and draws the compose pass over the whole window once, before
    // the first frame: on a software renderer the first full-window draw alone cost the first frame about
    // 20 ms, and done here it overlaps the build of the first scene.
    void WarmUp(int windowWidth, int windowHeight);
    // Blocks until the GPU has carried out every command given so far.
    void WaitForGpu() const;
    const std::shared_ptr<FontAtlas>& Font() const { return font_; }
    // What the driver calls itself, and whether it rasterises on the CPU (llvmpipe, softpipe, ...).
    const std::string& RendererName() const { return rendererName_; }
    bool SoftwareRenderer() const { return software_; }
    int Samples() const { return samples_; }
    bool EdgeFilter() const { return edgeFilter_; }
    // True when the last frame was drawn straight into the window, without the internal target.
    bool LastFrameDirect() const { return lastDirect_; }

    // Whether a renderer of that name rasterises on the CPU.
    static bool IsSoftwareRendererName(const std::string& name);

private:
    // A mesh program and its uniforms' locations, looked up once.
    struct MeshProgram {
        uint32_t id = 0;  // 0 until first drawn with
        int model = -1, viewProj = -1, normalMat = -1, tex = -1, base = -1, lightDir = -1, lightColor = -1,
            ambient = -1, eye = -1, fogColor = -1, fogRange = -1, fog = -1, unlit = -1, rim = -1,
            uvRange = -1, colorRange = -1;
        uint64_t viewSerial = 0;  // the camera pass its view uniforms were last set for
    };
    struct UiProgram {
        uint32_t id = 0;
        int screen = -1, tex = -1, color = -1, size = -1, radius = -1, fill = -1, fillAmount = -1,
            fillOrigin = -1, clockwise = -1, clip = -1, text = -1, maskTex = -1, mask = -1, maskRect = -1,
            maskUv = -1;
    };
    enum MeshVariant : int { Cutout = 1, Textured = 2 };
    MeshProgram MakeMeshProgram(int variant);
    // The variant's program, compiled on its first use: a driver keeps a megabyte or so for each program,
    // and a scene may never draw the cut-out ones (the other two are made with the renderer).
    MeshProgram& MeshProgramFor(int variant);
    // Draws `frame` into the bound target, only within `clip`.
    void DrawScene(const SceneFrame& frame, const PixelRect& clip);
    void RenderUi(const UiDrawList& ui, int width, int height);
    void Upload(Mesh& mesh);
    // Draws the chunks of `mesh` that `modelViewProj` can see (all of it when null) with `program`, which is
    // in use, its texture coordinates scaled by `uvScale` (the bound texture's Texture::UvScale()).
    void DrawMesh(Mesh& mesh, const MeshProgram& program, glm::vec2 uvScale,
                  const glm::mat4* modelViewProj = nullptr);
    void Bind(const Texture& texture);
    void EnsureTarget(int width, int height);
    void DrawEdgeFilter(const PixelRect& rect);
    // Whether the UI layer already shows `ui` at that size (same items, their textures unchanged).
    bool UiLayerCurrent(const UiDrawList& ui, int width, int height) const;
    void UpdateUiLayer(const UiDrawList& ui, int width, int height);
    // (Re)allocates the UI layer when its size changes; what it showed is then gone.
    void EnsureUiLayer(int width, int height);
    // The scene (filtered or as drawn) stretched over the window with the UI layer over it.
    void DrawCompose(int windowWidth, int windowHeight, bool filtered);
    // `defines` go before the fragment shader's body.
    uint32_t Compile(const char* vertex, const char* fragment, const char* defines = "");

    bool gles_;
    std::shared_ptr<FontAtlas> font_;
    std::shared_ptr<Texture> white_;
    std::shared_ptr<Mesh> quad_;      // unit quad for sprites and particles
    std::shared_ptr<Mesh> blobDisc_;  // the soft disc of blob shadows, in the unit quad's square
    // By MeshVariant bits: with or without the cut-out of see-through pixels and the texture sample.
    std::array<MeshProgram, 4> meshPrograms_;
    uint64_t viewSerial_ = 0;  // counts camera passes
    UiProgram ui_;
    uint32_t composeProgram_ = 0, edgeFilterProgram_ = 0;
    uint32_t uiVao_ = 0, uiVbo_ = 0, emptyVao_ = 0;
    uint32_t plainInstance_ = 0;  // the instance buffer of meshes drawn once
    // The scene's target: multisampled renderbuffers resolved into a texture, or the texture itself.
    uint32_t fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    uint32_t resolveFbo_ = 0, resolveTex_ = 0;
    uint32_t filterFbo_ = 0, filterTex_ = 0;
    // The UI layer: premultiplied colour at the window's pixels, what it shows and its textures' versions.
    uint32_t uiFbo_ = 0, uiTex_ = 0;
    int uiLayerW_ = 0, uiLayerH_ = 0;
    bool uiLayerValid_ = false;
    UiDrawList uiLayerList_;
    std::vector<std::pair<const Texture*, uint32_t>> uiLayerTextures_;
    std::string rendererName_;
    bool software_ = false;
    // What a driver keeps for compiling shaders (Mesa: megabytes of built-in functions, from the context's
    // creation on) is released once the renderer's programs are made, and at the start of the frame after
    // any later compile; a compile that needs it rebuilds it.
    void ReleaseShaderCompiler();
    bool canReleaseCompiler_ = false;
    bool compiledSinceRelease_ = false;
    bool edgeFilter_ = false;
    bool lastDirect_ = false;
    bool windowHasDepth_ = true;
    int samples_ = 0;
    int targetW_ = 0, targetH_ = 0;
    std::vector<uint32_t> textures_;
    // GPU copies of textures that are gone (Texture::gpuReleases), freed at the start of a frame.
    std::shared_ptr<std::vector<uint32_t>> releasedTextures_ = std::make_shared<std::vector<uint32_t>>();
    void FreeReleasedTextures();
    // GPU copies of meshes that are gone (MeshGpuNames::released), freed at the start of a frame.
    std::shared_ptr<std::vector<MeshGpuNames>> releasedMeshes_ =
        std::make_shared<std::vector<MeshGpuNames>>();
    void FreeReleasedMeshes();
    FrameStats stats_;
    bool measuring_ = false;
    std::function<void()> afterLargeUploads_;
    size_t uploadedBytes_ = 0;  // of meshes, since afterLargeUploads_ was last called
    bool redrawEverything_ = false;
    bool lastFiltered_ = false;
    // What the target shows, to find what changed; empty when it shows nothing to keep.
    std::unique_ptr<SceneFrame> lastScene_;
};

}  // namespace quill::platform
