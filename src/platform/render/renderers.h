// Components that put things on screen: mesh renderers, sprite renderers, the scene's light and fog.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/color.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace quill::platform {

class Object;
class SceneManager;

struct Material {
    std::string name;
    Color baseColor = Color::White();
    std::shared_ptr<Texture> texture;  // multiplied with baseColor and vertex colours
    bool unlit = false;                // sky, effects
    float rimLight = 0.0f;             // soft edge brightening (fur)
    bool transparent = false;          // drawn after opaque objects, back to front
    bool receivesFog = true;           // off for the sky, which is the horizon fog fades into
    // Closed shapes wound counter-clockwise from outside: their inner faces are never seen, so they are
    // not drawn (half the pixels of a crown of leafy blobs).
    bool cullBackFaces = false;

    bool operator==(const Material&) const = default;
    static std::shared_ptr<Material> Colored(Color color, std::string name = {});
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    bool visible = true;           // the component's enabled flag also hides it
    bool packWhileHidden = false;  // see PackWhileHidden
};

// For a world without a renderer, at its render step: frees the CPU vertices of every mesh that would be
// drawn, as uploading them does (keeping what `keepVertices` and `keepOutline` ask for).
void ReleaseDrawableMeshVertices(SceneManager& scenes);

// Packs every mesh that would be drawn and is not on the GPU yet, ready for its upload (no GPU call, so a
// worker thread can do it while the window opens), and frees its vertices as the upload would (keeping
// what `keepVertices` and `keepOutline` ask for). A mesh that keeps its vertices and is edited before its
// upload is packed again then.
void PrepareDrawableMeshUploads(SceneManager& scenes);

// Asks PrepareDrawableMeshUploads to pack the meshes under `root` even while hidden: for objects built
// hidden that wait long before they are shown, whose meshes then wait in the packed form (about half the
// full vertices). What reads such a mesh's shape later must say so (`keepOutline`, `keepVertices`) before
// the packing. Without a renderer nothing is packed: their vertices go when first drawn, as any mesh's.
void PackWhileHidden(Object& root);

// A textured quad facing its transform's -Z (toward a default camera), sorted by `sortingOrder` among
// sprites, drawn after opaque meshes.
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    glm::vec2 size{1.0f, 1.0f};  // world units
    int sortingOrder = 0;
    bool billboard = false;  // always face the camera
};

// A soft round shadow on the ground under its object: a blurred disc of `size` (across, along the object's
// forward), scaled with the object and turned with it, lying at height `groundHeight`. Cheap ground contact
// for things that would otherwise float.
class BlobShadow : public Component {
public:
    glm::vec2 size{0.3f, 0.3f};  // metres at scale 1
    glm::vec3 center{0.0f};      // in the object's own space: the middle of what casts the shadow
    float opacity = 0.38f;
    float groundHeight = 0.0f;  // world y of the ground under the object
};

// One directional light, ambient and fog for the scene that holds it (the first active one wins).
class SceneLighting : public Component {
public:
    glm::vec3 lightDirection{-0.4f, -1.0f, 0.5f};  // the way the light travels
    Color lightColor = Color::Hex(0xfff4e0);
    float lightIntensity = 1.0f;
    Color ambientColor = Color::Hex(0x8a9bb0);
    Color fogColor = Color::Hex(0xcfe6f2);
    float fogStart = 12.0f;
    float fogEnd = 40.0f;
    bool fog = true;
};

}  // namespace quill::platform
