// The OpenGL renderer: lit meshes with fog, sprites, particles, and the UI pass.
#include "platform/render/gl_renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/vector_relational.hpp>
#include <string_view>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/render/scene_frame.h"
#include "platform/render/vertex_packing.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// The instance: its move, the rows of its turn and scale (xyz) and its tint. A mesh drawn once reads one
// plain instance, so every mesh has one vertex layout (llvmpipe compiles a fetch for each).
layout(location = 4) in vec3 aMove;
layout(location = 5) in vec4 aRowX;
layout(location = 6) in vec4 aRowY;
layout(location = 7) in vec4 aRowZ;
layout(location = 8) in vec4 aTint;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvRange;     // the mesh's packed texture coordinates stand for aUv * xy + zw
uniform vec2 uColorRange;  // and its colours for aColor * x + y
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec3 local = vec3(dot(aRowX.xyz, aPos), dot(aRowY.xyz, aPos), dot(aRowZ.xyz, aPos)) + aMove;
    vec4 world = uModel * vec4(local, 1.0);
    vWorld = world.xyz;
    // The cofactors of the instance's turn and scale: its inverse transpose but for a factor, which the
    // normalisation drops.
    vec3 n = vec3(dot(cross(aRowY.xyz, aRowZ.xyz), aNormal), dot(cross(aRowZ.xyz, aRowX.xyz), aNormal),
                  dot(cross(aRowX.xyz, aRowY.xyz), aNormal));
    vNormal = normalize(uNormalMat * n);
    vUv = aUv * uUvRange.xy + uUvRange.zw;
    vColor = (aColor * uColorRange.x + uColorRange.y) * aTint;
    gl_Position = uViewProj * world;
}
)";

// CUTOUT: see-through pixels are discarded (which makes a driver shade before its depth test); TEXTURED:
// the material has a texture (without one the sample is skipped, a good part of a software renderer's cost).
// Every variant reads the same inputs (uNoUv is never set, so 0): llvmpipe compiles a triangle setup for
// each set of inputs a fragment shader reads, several milliseconds of the first frame apiece.
const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTex;
uniform vec4 uBase;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
uniform float uUnlit;
uniform float uRim;
uniform float uNoUv;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 albedo = textureLod(uTex, vUv, 0.0) * uBase * vColor;
#else
    vec4 albedo = uBase * vColor + vec4(vUv * uNoUv, 0.0, 0.0);
#endif
#ifdef CUTOUT
    if (albedo.a < 0.01) discard;
#endif
    vec3 n = normalize(vNormal);
    vec3 eyeRay = uEye - vWorld;
    float dist = length(eyeRay);
    vec3 toEye = eyeRay / max(dist, 1e-6);
    if (dot(n, toEye) < 0.0) n = -n;
    // Half-Lambert keeps the shadow side soft, as fur and grass look under an open sky.
    float wrap = dot(n, -uLightDir) * 0.5 + 0.5;
    vec3 lit = albedo.rgb * (uAmbient + uLightColor * wrap * wrap);
    float edge = 1.0 - max(dot(n, toEye), 0.0);
    lit += vec3(edge * edge * edge * uRim);
    vec3 color = mix(lit, albedo.rgb, uUnlit);
    float fogT = clamp((dist - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0) * uFog;
    fragColor = vec4(mix(color, uFogColor, fogT), albedo.a);
}
)";

const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vPix;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vPix = aPos;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vPix;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec2 uSize;
uniform float uRadius;
uniform int uFill;
uniform float uFillAmount;
uniform int uFillOrigin;
uniform int uClockwise;
uniform vec4 uClip;
uniform int uText;
uniform int uMask;  // 0 none; 1 the fill is measured over uMaskRect; 2 and uMaskTex's alpha shapes the item
uniform vec4 uMaskRect;
uniform vec4 uMaskUv;
uniform sampler2D uMaskTex;
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    if (vPix.x < uClip.x || vPix.y < uClip.y || vPix.x > uClip.z || vPix.y > uClip.w) discard;
    // vLocal is 0..1 across the rectangle, y down; a masked item measures its fill across the mask.
    vec2 local = vLocal;
    if (uMask > 0) local = (vPix - uMaskRect.xy) / max(uMaskRect.zw - uMaskRect.xy, vec2(0.001));
    if (uFill == 1) {
        float t = uFillOrigin == 0 ? local.x : 1.0 - local.x;
        if (t > uFillAmount) discard;
    } else if (uFill == 2) {
        float t = uFillOrigin == 0 ? 1.0 - local.y : local.y;
        if (t > uFillAmount) discard;
    } else if (uFill == 3) {
        vec2 d = local - vec2(0.5);
        float a = atan(d.x, -d.y);  // 0 at the top, growing clockwise
        if (a < 0.0) a += 2.0 * PI;
        if (uClockwise == 0) a = 2.0 * PI - a;
        if (a / (2.0 * PI) > uFillAmount) discard;
    }
    vec4 tex = textureLod(uTex, vUv, 0.0);
    // Text: the one-channel atlas holds coverage; colour glyphs (emoji) keep their own colours.
    vec4 c = uText == 1 ? vec4(uColor.rgb, uColor.a * tex.r)
           : uText == 2 ? vec4(tex.rgb, tex.a * uColor.a)
                        : tex * uColor;
    if (uRadius > 0.0) {
        vec2 p = vLocal * uSize;
        vec2 q = abs(p - uSize * 0.5) - (uSize * 0.5 - vec2(uRadius));
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    }
    if (uMask == 2) c.a *= textureLod(uMaskTex, mix(uMaskUv.xy, uMaskUv.zw, clamp(local, 0.0, 1.0)), 0.0).a;
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// A triangle over the whole target (from gl_VertexID, no buffers). Its outputs are the UI's three, and the
// shaders drawn with it read all of them (vLocal through uNoLocal, never set, so 0): llvmpipe compiles a
// triangle setup for each set of inputs a fragment shader reads, several milliseconds of the first frame
// apiece, and this way the UI and these passes share one. vPix is the pixel, as gl_FragCoord would be.
const char* kFullScreenVertex = R"(
uniform vec2 uTargetSize;
out vec2 vUv;
out vec2 vLocal;
out vec2 vPix;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    vLocal = p * 0.5;
    vPix = p * uTargetSize;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A cheap directional edge blur in the spirit of FXAA, at the scene's own resolution: where the luma of the
// four diagonal neighbours shows an edge, samples along it are averaged, which softens the stair steps of
// thin blades and ears that a software renderer does not multisample. A software renderer runs every
// branch of a shader, so there are none: the neighbours are read as whole texels and the result chosen.
// The reads stay unrolled: as loops llvmpipe compiled the shader a quarter faster but every frame drew
// about 15 % slower.
const char* kEdgeFilterFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vPix;
uniform float uNoLocal;
uniform sampler2D uTex;
uniform vec2 uTexel;
uniform ivec2 uLast;
out vec4 fragColor;
const vec3 toLuma = vec3(0.299, 0.587, 0.114);
float Luma(ivec2 p) {
    return dot(texelFetch(uTex, clamp(p, ivec2(0), uLast), 0).rgb, toLuma);
}
void main() {
    ivec2 p = ivec2(vPix);
    vec3 m = texelFetch(uTex, p, 0).rgb;
    float nw = Luma(p + ivec2(-1, -1));
    float ne = Luma(p + ivec2(1, -1));
    float sw = Luma(p + ivec2(-1, 1));
    float se = Luma(p + ivec2(1, 1));
    float lm = dot(m, toLuma);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec2 uv = vUv + vLocal * uNoLocal;
    vec3 a = 0.5 * (textureLod(uTex, uv - dir * (1.0 / 6.0), 0.0).rgb +
                    textureLod(uTex, uv + dir * (1.0 / 6.0), 0.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (textureLod(uTex, uv - dir * 0.5, 0.0).rgb + textureLod(uTex, uv + dir * 0.5, 0.0).rgb);
    float lb = dot(b, toLuma);
    vec3 blurred = (lb < lo || lb > hi) ? a : b;
    fragColor = vec4(hi - lo < max(0.05, hi * 0.125) ? m : blurred, 1.0);
}
)";

// The scene stretched over the window with the UI layer (premultiplied, at the window's own pixels) over it.
const char* kComposeFragment = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vPix;
uniform float uNoLocal;
uniform sampler2D uTex;
uniform sampler2D uUi;
out vec4 fragColor;
void main() {
    vec3 scene = textureLod(uTex, vUv + vLocal * uNoLocal, 0.0).rgb;
    vec4 ui = texelFetch(uUi, ivec2(vPix), 0);
    fragColor = vec4(ui.rgb + scene * (1.0 - ui.a), 1.0);
}
)";

// How far from a pixel the edge filter reads the scene: a texel each way to find the edge, up to four along
// it, and one more for the bilinear sample.
constexpr int EdgeFilterReach = 6;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

GLint Loc(GLuint program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Whether the driver reads the attribute's integers as fractions.
GLboolean Normalised(AttributeFormat format) {
    return format == AttributeFormat::Float || format == AttributeFormat::HalfFloat ? GL_FALSE : GL_TRUE;
}

GLenum GlType(AttributeFormat format) {
    switch (format) {
        case AttributeFormat::SignedInt2_10_10_10:
            return GL_INT_2_10_10_10_REV;
        case AttributeFormat::UnsignedByteNorm:
            return GL_UNSIGNED_BYTE;
        case AttributeFormat::UnsignedShortNorm:
            return GL_UNSIGNED_SHORT;
        case AttributeFormat::HalfFloat:
            return GL_HALF_FLOAT;
        case AttributeFormat::Float:
            break;
    }
    return GL_FLOAT;
}

// The soft disc of blob shadows in the unit quad's square: an even core to 40 % of the radius that fades
// smoothly (smoothstep) to nothing at the rim, in the vertices' alpha. Drawn without a texture, a shadow
// needs no program or driver variant of its own; the rings are close enough that the fade, interpolated
// between them, stays within 1.2 % of the curve.
std::shared_ptr<Mesh> BlobShadowDisc() {
    constexpr int Segments = 32, Rings = 8;
    constexpr float Core = 0.4f;
    auto disc = std::make_shared<Mesh>();
    disc->name = "blob-shadow";
    disc->vertices.push_back({{0, 0, 0}, {0, 0, -1}, {0.5f, 0.5f}, glm::vec4(1)});
    for (int ring = 0; ring <= Rings; ++ring) {
        const float r = Core + (1.0f - Core) * static_cast<float>(ring) / Rings;
        const float t = (1.0f - r) / (1.0f - Core);
        const float alpha = t * t * (3.0f - 2.0f * t);
        for (int s = 0; s < Segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / Segments;
            const glm::vec2 p = 0.5f * r * glm::vec2(std::cos(a), std::sin(a));
            disc->vertices.push_back({{p.x, p.y, 0}, {0, 0, -1}, {p.x + 0.5f, 0.5f - p.y}, {1, 1, 1, alpha}});
        }
    }
    auto at = [](int ring, int s) { return static_cast<uint32_t>(1 + ring * Segments + s % Segments); };
    for (int s = 0; s < Segments; ++s) disc->indices.insert(disc->indices.end(), {0, at(0, s), at(0, s + 1)});
    for (int ring = 0; ring < Rings; ++ring) {
        for (int s = 0; s < Segments; ++s) {
            disc->indices.insert(disc->indices.end(), {at(ring, s), at(ring + 1, s), at(ring + 1, s + 1)});
            disc->indices.insert(disc->indices.end(), {at(ring, s), at(ring + 1, s + 1), at(ring, s + 1)});
        }
    }
    return disc;
}

// A side that is a power of two gets one texel more.
int NotAPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0 ? v + 1 : v;
}

// `width` x `height` RGBA pixels of `t` from (`x0`, `y0`): one-channel coverage goes to every channel, and
// beyond the image's last row and column those are repeated, so a padded texture reads past the image's
// edge what clamping to it would.
std::vector<uint8_t> RgbaRows(const Texture& t, int x0, int y0, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const size_t channels = static_cast<size_t>(t.channels);
    uint8_t* to = out.data();
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(std::min(y0 + y, t.height - 1)) * static_cast<size_t>(t.width);
        for (int x = 0; x < width; ++x, to += 4) {
            const uint8_t* from =
                t.rgba.data() + (row + static_cast<size_t>(std::min(x0 + x, t.width - 1))) * channels;
            if (channels == 1) {
                to[0] = to[1] = to[2] = to[3] = from[0];
            } else {
                std::copy_n(from, 4, to);
            }
        }
    }
    return out;
}

// Texture coordinates of `t`'s image to those of what went up (u0, v0, u1, v1).
glm::vec4 ToUv(const Texture& t) {
    const glm::vec2 scale = t.UvScale();
    return {scale, scale};
}

// Points the bound vertex array's instance attributes at `vbo`, from its `first` instance on.
void PointInstances(GLuint vbo, uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const std::pair<GLuint, PackedAttribute> attributes[] = {{4, InstanceLayout::move},
                                                             {5, InstanceLayout::rowX},
                                                             {6, InstanceLayout::rowY},
                                                             {7, InstanceLayout::rowZ},
                                                             {8, InstanceLayout::tint}};
    const uintptr_t base = static_cast<uintptr_t>(first) * InstanceLayout::stride;
    for (const auto& [location, a] : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.components, GlType(a.format), Normalised(a.format),
                              static_cast<GLsizei>(InstanceLayout::stride),
                              reinterpret_cast<void*>(base + a.offset));
        glVertexAttribDivisor(location, 1);
    }
}

}  // namespace

bool GlRenderer::IsSoftwareRendererName(const std::string& name) {
    for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

GlRenderer::GlRenderer(bool gles, std::shared_ptr<FontAtlas> font, RendererOptions options)
    : gles_(gles), font_(std::move(font)), afterLargeUploads_(std::move(options.afterLargeUploads)) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = name ? name : "";
    software_ = IsSoftwareRendererName(rendererName_);
    // glReleaseShaderCompiler is core in GLES and from GL 4.1, and in GL 3.3 with ARB_ES2_compatibility.
    canReleaseCompiler_ = gles_;
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions && !canReleaseCompiler_; ++i) {
        const auto* extension =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        canReleaseCompiler_ = extension && std::string_view(extension) == "GL_ARB_ES2_compatibility";
    }
    // A CPU rasteriser pays for every sample (4x multisampling cost a third of the frame on llvmpipe); it
    // gets the edge filter in the upscale instead.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int wanted = options.samples.value_or(software_ ? 0 : GpuSamples);
    samples_ = std::clamp(wanted, 0, static_cast<int>(maxSamples));
    if (samples_ == 1) samples_ = 0;
    edgeFilter_ = samples_ == 0 && software_ && !options.samples;
    log::Info("Renderer {}: {} samples{}", rendererName_, samples_, edgeFilter_ ? ", edge filter" : "");
    // A window opened without a depth buffer (the scene has its own target) cannot take the scene directly.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    windowHasDepth_ = depthBits > 0;
    // The one instance of every mesh drawn once: no move, no tint.
    const MeshInstance plain;
    glGenBuffers(1, &plainInstance_);
    glBindBuffer(GL_ARRAY_BUFFER, plainInstance_);
    glBufferData(GL_ARRAY_BUFFER, sizeof plain, &plain, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    white_ = Texture::Solid(2, 2, 255, 255, 255, 255);
    white_->name = "white";
    ui_.id = Compile(kUiVertex, kUiFragment);
    for (auto [field, name] : {std::pair{&UiProgram::screen, "uScreen"},
                               {&UiProgram::tex, "uTex"},
                               {&UiProgram::color, "uColor"},
                               {&UiProgram::size, "uSize"},
                               {&UiProgram::radius, "uRadius"},
                               {&UiProgram::fill, "uFill"},
                               {&UiProgram::fillAmount, "uFillAmount"},
                               {&UiProgram::fillOrigin, "uFillOrigin"},
                               {&UiProgram::clockwise, "uClockwise"},
                               {&UiProgram::clip, "uClip"},
                               {&UiProgram::text, "uText"},
                               {&UiProgram::maskTex, "uMaskTex"},
                               {&UiProgram::mask, "uMask"},
                               {&UiProgram::maskRect, "uMaskRect"},
                               {&UiProgram::maskUv, "uMaskUv"}})
        ui_.*field = Loc(ui_.id, name);
    composeProgram_ = Compile(kFullScreenVertex, kComposeFragment);
    if (edgeFilter_) edgeFilterProgram_ = Compile(kFullScreenVertex, kEdgeFilterFragment);
    // The variants every scene draws with are made now, so the compiler's resources can go before the
    // first frame; the cut-out ones (see-through texels or vertices in opaque draws) wait for a first use.
    MeshProgramFor(0);
    MeshProgramFor(Textured);
    ReleaseShaderCompiler();
    glGenVertexArrays(1, &emptyVao_);
    quad_ = std::make_shared<Mesh>();
    quad_->vertices = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 1}, glm::vec4(1)},
                       {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 1}, glm::vec4(1)},
                       {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 0}, glm::vec4(1)},
                       {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 0}, glm::vec4(1)}};
    quad_->indices = {0, 1, 2, 0, 2, 3};
    blobDisc_ = BlobShadowDisc();
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    if (!textures_.empty()) glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &plainInstance_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteVertexArrays(1, &emptyVao_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveTex_) glDeleteTextures(1, &resolveTex_);
    if (filterFbo_) glDeleteFramebuffers(1, &filterFbo_);
    if (filterTex_) glDeleteTextures(1, &filterTex_);
    if (uiFbo_) glDeleteFramebuffers(1, &uiFbo_);
    if (uiTex_) glDeleteTextures(1, &uiTex_);
    for (const MeshProgram& p : meshPrograms_) {
        if (p.id) glDeleteProgram(p.id);
    }
    glDeleteProgram(ui_.id);
    glDeleteProgram(composeProgram_);
    if (edgeFilterProgram_) glDeleteProgram(edgeFilterProgram_);
}

GlRenderer::MeshProgram GlRenderer::MakeMeshProgram(int variant) {
    MeshProgram p;
    std::string defines;
    if (variant & Cutout) defines += "#define CUTOUT 1\n";
    if (variant & Textured) defines += "#define TEXTURED 1\n";
    p.id = Compile(kMeshVertex, kMeshFragment, defines.c_str());
    for (auto [field, name] : {std::pair{&MeshProgram::model, "uModel"},
                               {&MeshProgram::viewProj, "uViewProj"},
                               {&MeshProgram::normalMat, "uNormalMat"},
                               {&MeshProgram::tex, "uTex"},
                               {&MeshProgram::base, "uBase"},
                               {&MeshProgram::lightDir, "uLightDir"},
                               {&MeshProgram::lightColor, "uLightColor"},
                               {&MeshProgram::ambient, "uAmbient"},
                               {&MeshProgram::eye, "uEye"},
                               {&MeshProgram::fogColor, "uFogColor"},
                               {&MeshProgram::fogRange, "uFogRange"},
                               {&MeshProgram::fog, "uFog"},
                               {&MeshProgram::unlit, "uUnlit"},
                               {&MeshProgram::rim, "uRim"},
                               {&MeshProgram::uvRange, "uUvRange"},
                               {&MeshProgram::colorRange, "uColorRange"}})
        p.*field = Loc(p.id, name);
    return p;
}

GlRenderer::MeshProgram& GlRenderer::MeshProgramFor(int variant) {
    MeshProgram& p = meshPrograms_[static_cast<size_t>(variant)];
    if (p.id == 0) p = MakeMeshProgram(variant);
    return p;
}

void GlRenderer::ReleaseShaderCompiler() {
    if (canReleaseCompiler_) glReleaseShaderCompiler();
    compiledSinceRelease_ = false;
}

uint32_t GlRenderer::Compile(const char* vertex, const char* fragment, const char* defines) {
    compiledSinceRelease_ = true;
    // The defines pick fragment variants only: a vertex shader the same to the letter in every program is
    // compiled by llvmpipe once and found in the driver's cache for the others.
    const std::string header =
        std::string(gles_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n");
    auto stage = [&](GLenum type, const char* body) {
        GLuint s = glCreateShader(type);
        std::string src = header + (type == GL_FRAGMENT_SHADER ? defines : "") + body;
        const char* p = src.c_str();
        glShaderSource(s, 1, &p, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char info[2048];
            glGetShaderInfoLog(s, sizeof info, nullptr, info);
            log::Error("Shader does not compile: {}", info);
        }
        return s;
    };
    GLuint vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048];
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log::Error("Shader program does not link: {}", info);
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

void GlRenderer::FreeReleasedMeshes() {
    std::vector<MeshGpuNames> released = std::move(*releasedMeshes_);
    releasedMeshes_->clear();
    for (const MeshGpuNames& n : released) {
        glDeleteVertexArrays(1, &n.vao);
        const GLuint buffers[] = {n.vbo, n.ibo, n.instanceVbo};
        glDeleteBuffers(n.instanceVbo ? 3 : 2, buffers);
    }
}

void GlRenderer::FreeReleasedTextures() {
    std::vector<uint32_t>& released = *releasedTextures_;
    if (released.empty()) return;
    glDeleteTextures(static_cast<GLsizei>(released.size()), released.data());
    std::erase_if(textures_, [&](uint32_t t) { return std::ranges::find(released, t) != released.end(); });
    released.clear();
}

void GlRenderer::Bind(const Texture& t) {
    if (t.gpuHandle == 0) {
        glGenTextures(1, &t.gpuHandle);
        textures_.push_back(t.gpuHandle);
        t.gpuReleases = releasedTextures_;
    }
    glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
    if (t.uploadedVersion != t.version && t.PixelsReleased()) {
        // Its pixels are gone: what is on the GPU is all there is.
        log::Warn("texture {} was changed after it was drawn without keepPixels; the change is not shown",
                  t.name);
        t.uploadedVersion = t.version;
        t.changed.reset();
    }
    if (t.uploadedVersion != t.version) {
        const bool mono = t.channels == 1;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool padded = t.gpuWidth != t.width || t.gpuHeight != t.height;
        if (t.changed && t.uploadedWidth == t.width && t.uploadedHeight == t.height) {
            // Only what changed (new glyphs): rows of the region, read out of the whole image, and the
            // padding beyond it where it reaches the image's last row or column.
            Texture::Region r = *t.changed;
            if (r.x + r.width == t.width) r.width = t.gpuWidth - r.x;
            if (r.y + r.height == t.height) r.height = t.gpuHeight - r.y;
            if (mono || padded) {
                const std::vector<uint8_t> rows = RgbaRows(t, r.x, r.y, r.width, r.height);
                glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                rows.data());
            } else {
                glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width);
                glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                                t.rgba.data() + (static_cast<size_t>(r.y) * t.width + r.x) * 4);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            }
        } else {
            // Every texture goes up as RGBA8 with sides that are not powers of two: llvmpipe compiles a
            // shader variant for each texture format, and for power-of-two and other sides, that a program
            // samples. One texel more costs far less than padding to the next power of two.
            t.gpuWidth = NotAPowerOfTwo(t.width);
            t.gpuHeight = NotAPowerOfTwo(t.height);
            if (mono || t.gpuWidth != t.width || t.gpuHeight != t.height) {
                const std::vector<uint8_t> rows = RgbaRows(t, 0, 0, t.gpuWidth, t.gpuHeight);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.gpuWidth, t.gpuHeight, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, rows.data());
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             t.rgba.data());
            }
            t.uploadedOpaque = !mono;
            for (size_t i = 3; t.uploadedOpaque && i < t.rgba.size(); i += 4)
                t.uploadedOpaque = t.rgba[i] == 255;
            GLint filter = t.smooth ? GL_LINEAR : GL_NEAREST;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            t.uploadedWidth = t.width;
            t.uploadedHeight = t.height;
            t.ReleasePixels();
        }
        t.changed.reset();
        t.uploadedVersion = t.version;
    }
}

void GlRenderer::Upload(Mesh& mesh) {
    Mesh::Gpu& gpu = mesh.gpu;
    std::shared_ptr<MeshUpload> prepared = std::move(gpu.prepared);
    const bool preparedCurrent = prepared && prepared->version == mesh.version;
    if (mesh.Released() && !preparedCurrent) {
        // Its vertices are gone: what is on the GPU (or was packed for it) is all there is.
        log::Warn("mesh {} was edited after it was drawn without keepVertices; the edit is not shown",
                  mesh.name);
        gpu.uploadedVersion = mesh.version;
        return;
    }
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        gpu.names = std::make_shared<MeshGpuNames>();
        gpu.names->vao = gpu.vao;
        gpu.names->vbo = gpu.vbo;
        gpu.names->ibo = gpu.ibo;
        gpu.names->released = releasedMeshes_;
    }
    glBindVertexArray(gpu.vao);
    // A copy of the mesh made after packing shares the packed form: only its last holder may take it.
    MeshUpload upload = !preparedCurrent            ? PrepareMeshUploadAndRelease(mesh)
                        : prepared.use_count() == 1 ? std::move(*prepared)
                                                    : *prepared;
    prepared.reset();
    gpu.chunks = std::move(upload.chunks);
    gpu.boundsMin = upload.boundsMin;
    gpu.boundsMax = upload.boundsMax;
    gpu.solid = upload.solid;
    const PackedVertices& packed = upload.vertices;
    gpu.uvRange = packed.uvRange;
    gpu.colorRange = packed.colorRange;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.bytes.size()), packed.bytes.data(),
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(PackedVertices::stride);
    const std::pair<GLuint, PackedAttribute> attributes[] = {{0, PackedVertices::position},
                                                             {1, PackedVertices::normal},
                                                             {2, PackedVertices::uv},
                                                             {3, PackedVertices::color}};
    for (const auto& [location, a] : attributes) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, a.components, GlType(a.format), Normalised(a.format), stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(a.offset)));
    }
    const size_t instanceBytes = upload.instances.size() * sizeof(MeshInstance);
    if (instanceBytes > 0) {
        if (!gpu.instanceVbo) glGenBuffers(1, &gpu.instanceVbo);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes), upload.instances.data(),
                     GL_STATIC_DRAW);
    } else if (gpu.instanceVbo) {
        glDeleteBuffers(1, &gpu.instanceVbo);
        gpu.instanceVbo = 0;
    }
    if (gpu.names) gpu.names->instanceVbo = gpu.instanceVbo;
    PointInstances(gpu.instanceVbo ? gpu.instanceVbo : plainInstance_, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.indices.bytes.size()),
                 upload.indices.bytes.data(), GL_STATIC_DRAW);
    gpu.indexSize = upload.indices.indexSize;
    gpu.uploadedVersion = mesh.version;
    uploadedBytes_ += packed.bytes.size() + upload.indices.bytes.size() + instanceBytes;
    if (!mesh.keepVertices) mesh.ReleaseVertices();
    if (uploadedBytes_ >= 1024 * 1024 && afterLargeUploads_) {
        upload = {};  // this one's packed form goes too
        afterLargeUploads_();
        uploadedBytes_ = 0;
    }
}

void GlRenderer::DrawMesh(Mesh& mesh, const MeshProgram& program, glm::vec2 uvScale,
                          const glm::mat4* modelViewProj) {
    if (mesh.gpu.uploadedVersion != mesh.version) {
        Upload(mesh);
    } else {
        glBindVertexArray(mesh.gpu.vao);
    }
    const glm::vec4 uv = mesh.gpu.uvRange * glm::vec4(uvScale, uvScale);
    glUniform4f(program.uvRange, uv.x, uv.y, uv.z, uv.w);
    glUniform2f(program.colorRange, mesh.gpu.colorRange.x, mesh.gpu.colorRange.y);
    // Neighbouring visible chunks are one draw: a range of indices, or of instances.
    const bool instanced = mesh.gpu.instanceVbo != 0;
    const GLenum indexType = mesh.gpu.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    uint32_t first = 0, count = 0;
    auto flush = [&] {
        if (count == 0) return;
        if (instanced) {
            // GLES 3.0 has no first instance to draw from: the attributes start there instead (each time,
            // as copies of a mesh share its vertex array).
            PointInstances(mesh.gpu.instanceVbo, first);
            const uint32_t indices = mesh.gpu.chunks.front().indexCount;
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indices), indexType, nullptr,
                                    static_cast<GLsizei>(count));
            stats_.triangles += static_cast<int64_t>(indices / 3) * count;
        } else {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), indexType,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(first) * mesh.gpu.indexSize));
            stats_.triangles += count / 3;
        }
        ++stats_.drawCalls;
        count = 0;
    };
    for (const MeshChunk& chunk : mesh.gpu.chunks) {
        const bool seen = !modelViewProj || mesh.gpu.chunks.size() == 1 ||
                          !BoxOutsideFrustum(*modelViewProj, chunk.boundsMin, chunk.boundsMax);
        if (!seen) {
            flush();
            continue;
        }
        if (count == 0) first = instanced ? chunk.firstInstance : chunk.firstIndex;
        count += instanced ? chunk.instanceCount : chunk.indexCount;
    }
    flush();
}

namespace {
// (Re)allocates `texture` as a `width` x `height` RGBA8 colour target of `fbo`, creating both on first use.
void ColorTarget(GLuint& fbo, GLuint& texture, int width, int height) {
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &texture);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}
}  // namespace

void GlRenderer::WarmUp(int windowWidth, int windowHeight) {
    EnsureUiLayer(windowWidth, windowHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, uiFbo_);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The compose pass over the whole window, the scene read from a scratch texture of the same format
    // (the scene's own target waits for the scene's size); the first frame draws over all of it.
    GLuint scratchFbo = 0, scratch = 0;
    ColorTarget(scratchFbo, scratch, 3, 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(composeProgram_);
    glUniform1i(Loc(composeProgram_, "uTex"), 0);
    glUniform1i(Loc(composeProgram_, "uUi"), 1);
    glUniform2f(Loc(composeProgram_, "uTargetSize"), static_cast<float>(windowWidth),
                static_cast<float>(windowHeight));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, uiTex_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scratch);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &scratch);
    glDeleteFramebuffers(1, &scratchFbo);
}

void GlRenderer::EnsureUiLayer(int width, int height) {
    if (uiFbo_ && width == uiLayerW_ && height == uiLayerH_) return;
    ColorTarget(uiFbo_, uiTex_, width, height);
    uiLayerW_ = width;
    uiLayerH_ = height;
    uiLayerValid_ = false;
}

void GlRenderer::EnsureTarget(int width, int height) {
    if (resolveFbo_ && width == targetW_ && height == targetH_) return;
    // The texture the compose pass reads: the scene itself without multisampling, its resolve with it.
    ColorTarget(resolveFbo_, resolveTex_, width, height);
    if (!depthRb_) glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    if (samples_ > 0) {
        // Grass blades and ears are thin: multisampling keeps their edges smooth.
        if (!fbo_) {
            glGenFramebuffers(1, &fbo_);
            glGenRenderbuffers(1, &colorRb_);
        }
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("The render target is incomplete");
    // The edge filter writes the scene, softened, into a second texture of the same size.
    if (edgeFilter_) ColorTarget(filterFbo_, filterTex_, width, height);
    targetW_ = width;
    targetH_ = height;
}

void GlRenderer::DrawEdgeFilter(const PixelRect& rect) {
    glBindFramebuffer(GL_FRAMEBUFFER, filterFbo_);
    glViewport(0, 0, targetW_, targetH_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(edgeFilterProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolveTex_);
    glUniform1i(Loc(edgeFilterProgram_, "uTex"), 0);
    glUniform2f(Loc(edgeFilterProgram_, "uTexel"), 1.0f / static_cast<float>(targetW_),
                1.0f / static_cast<float>(targetH_));
    glUniform2i(Loc(edgeFilterProgram_, "uLast"), targetW_ - 1, targetH_ - 1);
    glUniform2f(Loc(edgeFilterProgram_, "uTargetSize"), static_cast<float>(targetW_),
                static_cast<float>(targetH_));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    ++stats_.drawCalls;
}

bool GlRenderer::UiLayerCurrent(const UiDrawList& ui, int width, int height) const {
    if (!uiLayerValid_ || width != uiLayerW_ || height != uiLayerH_ || !(ui == uiLayerList_)) return false;
    for (const auto& [texture, version] : uiLayerTextures_) {
        if (texture->version != version) return false;
    }
    return true;
}

void GlRenderer::UpdateUiLayer(const UiDrawList& ui, int width, int height) {
    if (UiLayerCurrent(ui, width, height)) return;
    EnsureUiLayer(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, uiFbo_);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    RenderUi(ui, width, height);
    uiLayerList_ = ui;
    uiLayerTextures_.clear();
    for (const UiDrawItem& item : ui.items) {
        if (item.kind != UiDrawItem::Kind::Image) continue;
        for (const Sprite* sprite : {item.image.sprite.get(), item.image.mask.get()}) {
            if (sprite && sprite->texture)
                uiLayerTextures_.emplace_back(sprite->texture.get(), sprite->texture->version);
        }
    }
    uiLayerValid_ = true;
    stats_.uiRedrawn = true;
}

void GlRenderer::DrawCompose(int windowWidth, int windowHeight, bool filtered) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(composeProgram_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, uiTex_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, filtered ? filterTex_ : resolveTex_);
    glUniform1i(Loc(composeProgram_, "uTex"), 0);
    glUniform1i(Loc(composeProgram_, "uUi"), 1);
    glUniform2f(Loc(composeProgram_, "uTargetSize"), static_cast<float>(windowWidth),
                static_cast<float>(windowHeight));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

void GlRenderer::RenderFrame(World& world, const UiDrawList& ui, int windowWidth, int windowHeight,
                             float scale) {
    stats_ = {};
    if (compiledSinceRelease_) ReleaseShaderCompiler();
    FreeReleasedTextures();
    FreeReleasedMeshes();
    scale = std::clamp(scale, 0.1f, 1.0f);
    int w = std::max(1, static_cast<int>(windowWidth * scale)),
        h = std::max(1, static_cast<int>(windowHeight * scale));
    // Nothing to scale or resolve: the scene goes straight into the window, with no copy at all.
    const bool scaled = w != windowWidth || h != windowHeight;
    lastDirect_ = !scaled && samples_ == 0 && windowHasDepth_;
    // The edge filter stands in for multisampling where the scene is stretched; unscaled, it is drawn as
    // sharp as it would be straight into the window.
    const bool filtered = edgeFilter_ && scaled;
    // Drivers queue work; when measuring, waiting splits the frame's cost between the scene and the UI.
    auto now = [this] {
        if (measuring_) glFinish();
        return NowMs();
    };
    const double t0 = NowMs();
    auto upload = [this](Mesh& mesh) { Upload(mesh); };
    SceneFrame frame = SceneFrame::Gather(world, w, h, upload);
    const PixelRect whole{0, 0, w, h};
    if (lastDirect_) {
        // The window keeps nothing from one frame to the next: all of it is drawn.
        lastScene_.reset();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        DrawScene(frame, whole);
        stats_.sceneRedrawnPixels = whole.Area();
        const double t1 = now();
        // The UI is drawn at the window's own resolution, so text stays crisp whatever the scene's scale.
        RenderUi(ui, windowWidth, windowHeight);
        stats_.uiRedrawn = true;
        stats_.sceneMilliseconds = t1 - t0;
        stats_.uiMilliseconds = now() - t1;
        return;
    }
    if (w != targetW_ || h != targetH_ || filtered != lastFiltered_) lastScene_.reset();
    lastFiltered_ = filtered;
    EnsureTarget(w, h);
    // The target keeps the last frame: only the pixels drawn differently now are drawn again.
    const PixelRect changed = lastScene_ && !redrawEverything_ ? ChangedPixels(*lastScene_, frame) : whole;
    stats_.sceneRedrawnPixels = changed.Area();
    if (!changed.Empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? fbo_ : resolveFbo_);
        glViewport(0, 0, w, h);
        DrawScene(frame, changed);
        if (samples_ > 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
            glBlitFramebuffer(changed.x0, changed.y0, changed.x1, changed.y1, changed.x0, changed.y0,
                              changed.x1, changed.y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // A filtered pixel reads the scene a few pixels around it.
        if (filtered) DrawEdgeFilter(changed.Grown(EdgeFilterReach, w, h));
    }
    lastScene_ = std::make_unique<SceneFrame>(std::move(frame));
    const double t1 = now();
    // The UI is drawn at the window's own resolution into a layer of its own, kept while it shows the same.
    UpdateUiLayer(ui, windowWidth, windowHeight);
    const double t2 = now();
    DrawCompose(windowWidth, windowHeight, filtered);
    stats_.sceneMilliseconds = (t1 - t0) + (now() - t2);
    stats_.uiMilliseconds = t2 - t1;
}

void GlRenderer::DrawScene(const SceneFrame& frame, const PixelRect& clip) {
    const bool clipped = clip != PixelRect{0, 0, frame.width, frame.height};
    if (clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0);
    }
    // Maps the clip's part of the view onto the whole clip space, so what lies outside it is left out.
    glm::mat4 toClip(1.0f);
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    const float halfW = static_cast<float>(clip.x1 - clip.x0) / w,
                halfH = static_cast<float>(clip.y1 - clip.y0) / h;
    toClip[0][0] = 1.0f / halfW;
    toClip[1][1] = 1.0f / halfH;
    toClip[3][0] = -((static_cast<float>(clip.x0 + clip.x1) / w) - 1.0f) / halfW;
    toClip[3][1] = -((static_cast<float>(clip.y0 + clip.y1) / h) - 1.0f) / halfH;
    // The first camera's own clear is enough; a software renderer pays for each one.
    if (frame.cameras.empty() || !frame.cameras.front().clearsColor) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const SceneEnvironment& env = frame.environment;
    glActiveTexture(GL_TEXTURE0);
    auto draw = frame.draws.begin();
    for (size_t camera = 0; camera < frame.cameras.size(); ++camera) {
        const SceneCameraView& view = frame.cameras[camera];
        if (view.clearsColor) {
            glClearColor(view.background.r, view.background.g, view.background.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // Each program gets this camera's view when it is first drawn with in the pass.
        const uint64_t viewSerial = ++viewSerial_;
        const MeshProgram* current = nullptr;
        bool cullingFaces = false;
        glDisable(GL_CULL_FACE);
        // The world is left-handed: a triangle counter-clockwise from outside turns clockwise on screen.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        ScenePass pass = ScenePass::Opaque;
        for (; draw != frame.draws.end() && draw->camera == camera; ++draw) {
            const SceneDraw& d = *draw;
            if (clipped && (d.rect.x1 <= clip.x0 || d.rect.x0 >= clip.x1 || d.rect.y1 <= clip.y0 ||
                            d.rect.y0 >= clip.y1))
                continue;
            if (d.pass != pass) {
                if (pass == ScenePass::Opaque) {
                    // Only closed shapes are culled; everything after them is seen from both sides.
                    glDisable(GL_CULL_FACE);
                    cullingFaces = false;
                    glEnable(GL_BLEND);
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                    glDepthMask(GL_FALSE);
                }
                pass = d.pass;
            }
            const Material& mat = d.material;
            const bool shadow = d.pass == ScenePass::Shadow;
            const Texture* texture = shadow ? nullptr : mat.texture.get();
            const Texture& bound = texture ? *texture : *white_;
            Bind(bound);
            Mesh& mesh = shadow ? *blobDisc_ : d.mesh ? *d.mesh : *quad_;
            // Without a cut-out the driver can reject hidden pixels before shading them. Only opaque draws
            // need one: the rest write no depth, so a see-through pixel blended in leaves what is there (and
            // the garden needs two mesh programs, not three).
            const bool cutout = d.pass == ScenePass::Opaque && !(mesh.gpu.solid && bound.uploadedOpaque);
            MeshProgram& p = MeshProgramFor((cutout ? Cutout : 0) | (texture ? Textured : 0));
            if (&p != current) {
                glUseProgram(p.id);
                current = &p;
            }
            if (p.viewSerial != viewSerial) {
                glUniform1i(p.tex, 0);
                glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
                glUniform3fv(p.lightDir, 1, glm::value_ptr(env.lightDirection));
                glUniform3fv(p.lightColor, 1, glm::value_ptr(env.lightColor));
                glUniform3f(p.ambient, env.ambient.r, env.ambient.g, env.ambient.b);
                glUniform3fv(p.eye, 1, glm::value_ptr(view.eye));
                glUniform3f(p.fogColor, env.fogColor.r, env.fogColor.g, env.fogColor.b);
                glUniform2f(p.fogRange, env.fogStart, env.fogEnd);
                p.viewSerial = viewSerial;
            }
            const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(d.model));
            glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.model));
            glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
            const Color base = mat.baseColor * d.tint;
            glUniform4f(p.base, base.r, base.g, base.b, base.a);
            glUniform1f(p.unlit, mat.unlit ? 1.0f : 0.0f);
            glUniform1f(p.rim, mat.rimLight);
            glUniform1f(p.fog, env.fog && mat.receivesFog ? 1.0f : 0.0f);
            if (mat.cullBackFaces != cullingFaces) {
                mat.cullBackFaces ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
                cullingFaces = mat.cullBackFaces;
            }
            if (d.onTop) glDisable(GL_DEPTH_TEST);
            // Meshes leave out their chunks outside the clip; quads are drawn whole.
            const glm::mat4 modelViewProj = toClip * view.viewProj * d.model;
            DrawMesh(mesh, p, bound.UvScale(), d.mesh && !shadow ? &modelViewProj : nullptr);
            if (d.onTop) glEnable(GL_DEPTH_TEST);
        }
        glDepthMask(GL_TRUE);
    }
    if (clipped) glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::RenderUi(const UiDrawList& ui, int width, int height) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Colour blends over what is there; alpha adds up as coverage, so the UI layer holds premultiplied
    // colour that lays over the scene exactly as drawing over it would.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(ui_.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(ui_.tex, 0);
    glUniform1i(ui_.maskTex, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    std::vector<float> verts;
    // A turned item spins its corners about `centre`, counter-clockwise on screen (y grows downward).
    auto pushQuad = [&](glm::vec2 mn, glm::vec2 mx, glm::vec4 uv, float rotation, glm::vec2 centre) {
        glm::vec2 p[4] = {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}};
        if (rotation != 0.0f) {
            float c = std::cos(rotation), s = std::sin(rotation);
            for (glm::vec2& v : p) {
                glm::vec2 d = v - centre;
                v = centre + glm::vec2(d.x * c + d.y * s, -d.x * s + d.y * c);
            }
        }
        const float q[6][6] = {{p[0].x, p[0].y, uv.x, uv.y, 0, 0}, {p[1].x, p[1].y, uv.z, uv.y, 1, 0},
                               {p[2].x, p[2].y, uv.z, uv.w, 1, 1}, {p[0].x, p[0].y, uv.x, uv.y, 0, 0},
                               {p[2].x, p[2].y, uv.z, uv.w, 1, 1}, {p[3].x, p[3].y, uv.x, uv.w, 0, 1}};
        for (const auto& v : q) verts.insert(verts.end(), v, v + 6);
    };
    auto flush = [&]() {
        if (verts.empty()) return;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 6));
        ++stats_.drawCalls;
        verts.clear();
    };
    auto setClip = [&](const glm::vec4& clip) { glUniform4f(ui_.clip, clip.x, clip.y, clip.z, clip.w); };
    const Texture* maskBound = nullptr;
    // Every glyph of the frame is rasterised before anything is drawn, so each atlas is uploaded at most
    // once a frame, and only with what is new.
    std::vector<std::vector<GlyphQuad>> textQuads;
    if (font_) {
        for (const UiDrawItem& item : ui.items) {
            if (item.kind == UiDrawItem::Kind::Image) continue;
            const UiTextItem& tx = item.text;
            textQuads.push_back(tx.color.a <= 0.0f || tx.text.empty()
                                    ? std::vector<GlyphQuad>{}
                                    : font_->Layout(tx.text, tx.fontSize, tx.bold, tx.min, tx.max, tx.align));
        }
    }
    size_t textIndex = 0;
    for (const UiDrawItem& item : ui.items) {
        if (item.kind == UiDrawItem::Kind::Image) {
            const UiImageItem& im = item.image;
            if (im.color.a <= 0.0f || (im.fill != FillMethod::None && im.fillAmount <= 0.0f)) continue;
            glUniform1i(ui_.text, 0);
            glUniform4f(ui_.color, im.color.r, im.color.g, im.color.b, im.color.a);
            glm::vec2 size = im.max - im.min;
            glUniform2f(ui_.size, size.x, size.y);
            glUniform1f(ui_.radius, std::min(im.cornerRadius, std::min(size.x, size.y) * 0.5f));
            glUniform1i(ui_.fill, static_cast<int>(im.fill));
            glUniform1f(ui_.fillAmount, im.fillAmount);
            glUniform1i(ui_.fillOrigin, im.fillOrigin);
            glUniform1i(ui_.clockwise, im.clockwise ? 1 : 0);
            setClip(im.clip);
            const bool maskRect = im.maskMax.x > im.maskMin.x && im.maskMax.y > im.maskMin.y;
            const bool maskTex = maskRect && im.mask && im.mask->texture;
            glUniform1i(ui_.mask, maskTex ? 2 : maskRect ? 1 : 0);
            if (maskRect) {
                glUniform4f(ui_.maskRect, im.maskMin.x, im.maskMin.y, im.maskMax.x, im.maskMax.y);
            }
            // The mask's unit always holds a texture of the one kind (white when there is no mask), so the
            // program's samplers look the same to the driver whatever is drawn.
            const Texture& mask = maskTex ? *im.mask->texture : *white_;
            if (&mask != maskBound) {
                glActiveTexture(GL_TEXTURE1);
                Bind(mask);
                glActiveTexture(GL_TEXTURE0);
                maskBound = &mask;
            }
            if (maskTex) {
                const glm::vec4 muv = im.mask->uv * ToUv(mask);
                glUniform4f(ui_.maskUv, muv.x, muv.y, muv.z, muv.w);
            }
            const Texture& tex = im.sprite && im.sprite->texture ? *im.sprite->texture : *white_;
            Bind(tex);
            pushQuad(im.min, im.max,
                     (im.uv       ? *im.uv
                      : im.sprite ? im.sprite->uv
                                  : glm::vec4(0, 0, 1, 1)) *
                         ToUv(tex),
                     im.rotation, (im.min + im.max) * 0.5f);
            flush();
        } else if (font_) {
            const UiTextItem& tx = item.text;
            const std::vector<GlyphQuad>& quads = textQuads[textIndex++];
            if (quads.empty()) continue;
            glUniform4f(ui_.color, tx.color.r, tx.color.g, tx.color.b, tx.color.a);
            glUniform1f(ui_.radius, 0.0f);
            glUniform1i(ui_.fill, 0);
            glUniform1i(ui_.mask, 0);
            setClip(tx.clip);
            // Coverage glyphs, then colour glyphs, each from its own atlas.
            for (bool color : {false, true}) {
                const Texture* atlas = color ? font_->ColorAtlasTexture().get() : font_->AtlasTexture().get();
                if (!atlas || std::none_of(quads.begin(), quads.end(),
                                           [color](const GlyphQuad& q) { return q.color == color; }))
                    continue;
                Bind(*atlas);
                const glm::vec2 texel = glm::vec2(1.0f) / glm::vec2(atlas->width, atlas->height);
                const glm::vec4 toUv = glm::vec4(texel, texel) * ToUv(*atlas);
                for (const GlyphQuad& q : quads) {
                    if (q.color == color)
                        pushQuad(q.min, q.max, q.atlasRect * toUv, tx.rotation, (tx.min + tx.max) * 0.5f);
                }
                glUniform1i(ui_.text, color ? 2 : 1);
                flush();
            }
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlRenderer::WaitForGpu() const {
    glFinish();
}

std::vector<uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top.
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

bool GlRenderer::WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        log::Error("Cannot write the screenshot '{}'", path);
        return false;
    }
    return true;
}

}  // namespace quill::platform
