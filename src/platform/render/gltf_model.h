// ModelAsset: a glTF 2.0 model (node tree, meshes, materials, clips) loaded once per file, and its
// instantiation as an object tree.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace quill::platform {

class ClipPlayer;
class Object;
class SceneManager;

// Coordinates: glTF is right-handed (+Y up, a model faces +Z, its own left is +X); the engine is left-handed
// (+X right). The loader mirrors X: positions, normals and translations get -x, rotations (w, x, y, z) become
// (w, x, -y, -z), and triangles are rewound so they stay counter-clockwise seen from outside. A node modelled
// at +x therefore ends at -x, on the model's own left: "_L" parts are the left side in both.
//
// Colours: glTF base colour factors and COLOR_0 are linear; the renderer works in display (sRGB) values, so
// the loader converts them. Base colour textures are sRGB already and are used as they are.
struct ModelPrimitive {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

struct ModelNode {
    std::string name;  // unnamed nodes are called "Node<index>"
    int parent = -1;
    std::vector<int> children;
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ModelPrimitive> primitives;
};

struct ModelAsset {
    std::string name;  // the file name without its extension
    std::filesystem::path path;
    std::vector<ModelNode> nodes;  // in file order
    std::vector<int> roots;        // nodes of the default scene
    // Every material of the file in file order, used or not (wearable patterns are swapped in by name).
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    int FindNode(std::string_view nodeName) const;
    std::shared_ptr<Material> FindMaterial(std::string_view materialName) const;
    std::shared_ptr<const AnimationClip> FindClip(std::string_view clipName) const;
};

// Loads `path` (.glb, or .gltf with its files beside it). Clips loop by ClipNameLoops(). nullptr on failure,
// with the reason in `error` (and the log).
std::shared_ptr<ModelAsset> LoadModelFile(const std::filesystem::path& path, std::string* error = nullptr);

// LoadModelFile through a process-wide cache keyed by the file's path: every caller shares one asset. A world
// that loads a model through it purges the models nobody holds any more when it unloads unused assets.
std::shared_ptr<const ModelAsset> LoadModel(const std::filesystem::path& path, std::string* error = nullptr);
// Drops the cached models nothing else holds; how many went.
size_t PurgeUnusedModels();

// The generated model NAME: QUILL_GENERATED_ASSET_DIR/models/NAME.glb.
std::filesystem::path GeneratedModelPath(std::string_view name);
// A model named on the command line: a file when it ends in .glb or .gltf, else a generated model's name.
std::filesystem::path ModelPathFor(std::string_view nameOrFile);

// Builds the model as objects: one object per node, named as the node, with its local transform and one
// MeshRenderer per mesh primitive, under `parent` (or as a scene root). With one root node that node's object
// is returned; with several, they hang under a new object named after the asset. Creation hooks run after the
// whole tree is built. Any node is then found by name with Object::FindChild (tree order, the root excluded).
Object* InstantiateModel(SceneManager& scenes, const ModelAsset& asset, Object* parent = nullptr);

// A ClipPlayer on `root` with one state per clip of the asset, named as the clip.
ClipPlayer* AddClipPlayer(Object& root, const ModelAsset& asset);

}  // namespace quill::platform
