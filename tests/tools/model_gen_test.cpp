// The generated models, read back as glTF: determinism, names, clip seams and poses, materials, geometry.
#include "model_gen/model_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <tiny_gltf.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "build_config.h"
#include "model_gen/glb_writer.h"
#include "pet/body/anim_key.h"
#include "platform/render/gltf_model.h"
#include "test_support.h"

namespace quill::model_gen {
namespace {

// The models the build wrote, which the game loads.
std::filesystem::path ModelDir() {
    // The tests mostly read what the build left on disk and do not call the generator, so a change
    // to the generator shows up in them once the build has written its models again.
    return std::filesystem::path(QUILL_GENERATED_ASSET_DIR) / "models";
}

// A file that can't be opened gives an empty vector, not an exception; Load turns that into a
// failure that names the file. Binary mode keeps the bytes exact, which the byte comparisons
// depend on.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes whatever is in the directory, pictures as well as models, so callers that parse glTF
// filter on the extension themselves.
std::vector<std::string> ModelFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ModelDir()))
        names.push_back(entry.path().filename());
    // A directory iterator gives names in no particular order; sorting lets the result be compared
    // directly with another sorted list.
    std::sort(names.begin(), names.end());
    return names;
}

// Parses one built model from memory. A missing or broken file is recorded as a failure of the
// running test and the function still returns, with a model that may be empty, so callers carry on
// and must not take its contents for granted.
tinygltf::Model Load(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadBytes(ModelDir() / name);
    tinygltf::Model model;
    EXPECT_FALSE(bytes.empty()) << name;
    // The failure is already recorded above; stopping here keeps the parser from adding a second,
    // less clear error about an empty buffer.
    if (bytes.empty()) return model;
    tinygltf::TinyGLTF loader;
    std::string err, warn;
    const bool ok = loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                                static_cast<unsigned int>(bytes.size()));
    EXPECT_TRUE(ok) << name << ": " << err;
    return model;
}

// Parsed on first use and then shared by the tests of the same process, since decoding the file
// for each test would be wasteful. It is const, so no test can change what a later one sees. A
// load failure is reported in whichever test asks first.
const tinygltf::Model& Rabbit() {
    static const tinygltf::Model model = Load("rabbit.glb");
    return model;
}

// Float components of an accessor, tightly packed.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex) {
    // An accessor names a buffer view, which names a buffer; the two byte offsets add up to the
    // first element. The component type is not checked, so the accessor has to hold 32-bit floats,
    // as positions, normals and keyframes do here.
    const tinygltf::Accessor& accessor = model.accessors[size_t(accessorIndex)];
    const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
    const auto& data = model.buffers[size_t(view.buffer)].data;
    const int components = tinygltf::GetNumComponentsInType(uint32_t(accessor.type));
    // A stride of 0 in glTF means the elements follow each other without gaps, so the step is the
    // element's own size: 12 bytes for a VEC3, 16 for a VEC4. Any other stride steps over
    // interleaved data.
    const size_t stride = view.byteStride ? view.byteStride : size_t(components) * sizeof(float);
    std::vector<float> out;
    for (size_t i = 0; i < accessor.count; ++i) {
        const uint8_t* at = &data[view.byteOffset + accessor.byteOffset + i * stride];
        for (int c = 0; c < components; ++c) {
            float v = 0.0f;
            // Copied byte by byte because a pointer into a byte buffer need not be aligned for a
            // float, and reading it through a cast would be undefined.
            std::memcpy(&v, at + size_t(c) * sizeof(float), sizeof(float));
            out.push_back(v);
        }
    }
    return out;
}

// Widens a mesh's indices to 32 bits whichever width the file chose. It handles 16-bit indices and
// takes anything else as 32-bit, and it steps by the index size alone, as index data is tightly
// packed.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& model, int accessorIndex) {
    const tinygltf::Accessor& accessor = model.accessors[size_t(accessorIndex)];
    const tinygltf::BufferView& view = model.bufferViews[size_t(accessor.bufferView)];
    const uint8_t* at = &model.buffers[size_t(view.buffer)].data[view.byteOffset + accessor.byteOffset];
    std::vector<uint32_t> out;
    for (size_t i = 0; i < accessor.count; ++i) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t v = 0;
            std::memcpy(&v, at + i * 2, 2);
            out.push_back(v);
        } else {
            uint32_t v = 0;
            std::memcpy(&v, at + i * 4, 4);
            out.push_back(v);
        }
    }
    return out;
}

// Index of the first node with this name, or -1. The helpers that walk up the tree accept -1 as an
// empty walk, but using it to index `nodes` would run out of bounds, so check it first wherever
// the name may be absent.
int NodeIndex(const tinygltf::Model& model, const std::string& name) {
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        if (model.nodes[i].name == name) return int(i);
    }
    return -1;
}

// glTF stores children, not parents, so this turns the links round. A root keeps -1, which is what
// ends the upward walks in WorldMatrix, IsUnder and PosedWorld.
std::vector<int> Parents(const tinygltf::Model& model) {
    std::vector<int> parent(model.nodes.size(), -1);
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        for (int child : model.nodes[i].children) parent[size_t(child)] = int(i);
    }
    return parent;
}

// Builds translation * rotation * scale, the order glTF prescribes: a point is scaled first, then
// turned, then moved. A property the node leaves out has an empty vector and counts as identity. A
// node's `matrix` is not looked at, so models have to store separate properties.
glm::mat4 LocalMatrix(const tinygltf::Node& node) {
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3) {
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    }
    if (node.rotation.size() == 4) {
        // glTF stores a quaternion as x, y, z, w while glm's constructor takes w first, hence
        // index 3 in front.
        m *= glm::mat4_cast(glm::quat(float(node.rotation[3]), float(node.rotation[0]),
                                      float(node.rotation[1]), float(node.rotation[2])));
    }
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// The node's transform in model space with the nodes' own, unanimated transforms. A node of -1
// gives the identity, so a missing part appears to sit at the origin.
glm::mat4 WorldMatrix(const tinygltf::Model& model, int node) {
    const std::vector<int> parent = Parents(model);
    glm::mat4 m(1.0f);
    // Climbs from the node to the root and puts each parent's matrix on the left. For a child at z
    // 2 under a parent at y 1 the result is parent * child, which places the child's origin at (0,
    // 1, 2).
    for (int n = node; n >= 0; n = parent[size_t(n)]) m = LocalMatrix(model.nodes[size_t(n)]) * m;
    return m;
}

// A node counts as under itself, so a mesh attached directly to the eye node passes the eye test
// too. If either index is -1 the answer is false, since the walk stops before it would compare -1.
bool IsUnder(const tinygltf::Model& model, int node, int ancestor) {
    const std::vector<int> parent = Parents(model);
    for (int n = node; n >= 0; n = parent[size_t(n)]) {
        if (n == ancestor) return true;
    }
    return false;
}

// Null when no clip has the name. The pointer refers into the model, so it stays valid while the
// model lives and its animations are left alone.
const tinygltf::Animation* FindClip(const tinygltf::Model& model, const std::string& name) {
    for (const auto& animation : model.animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

// One keyed property of a clip: its key times and values.
struct Track {
    // In seconds from the clip's start, in ascending order; Sample depends on that order.
    std::vector<float> times;
    // One inner vector per key time: four floats (x, y, z, w) for a rotation, three for a
    // translation or scale.
    std::vector<std::vector<float>> values;
};

// (node name, path) -> track, for every channel of a clip.
std::map<std::pair<std::string, std::string>, Track> Tracks(const tinygltf::Model& model,
                                                            const tinygltf::Animation& clip) {
    // Keyed by the node's name and not its index, so poses can be compared between clips by
    // readable names. This needs unique node names: a second channel for the same name and
    // property would replace the first.
    std::map<std::pair<std::string, std::string>, Track> tracks;
    for (const auto& channel : clip.channels) {
        const auto& sampler = clip.samplers[size_t(channel.sampler)];
        Track track;
        track.times = ReadFloats(model, sampler.input);
        const std::vector<float> flat = ReadFloats(model, sampler.output);
        // The number of floats per key follows from the sizes: 12 floats over 3 key times make a
        // width of 4, and key 1 takes floats 4 to 7. It holds for one value per key, so not for
        // cubic splines, which store three, and it needs at least one key time.
        const size_t width = flat.size() / track.times.size();
        for (size_t k = 0; k < track.times.size(); ++k) {
            track.values.emplace_back(flat.begin() + long(k * width), flat.begin() + long((k + 1) * width));
        }
        tracks[{model.nodes[size_t(channel.target_node)].name, channel.target_path}] = std::move(track);
    }
    return tracks;
}

// The game's clip names are the contract the generator has to meet.
std::vector<std::string> ClipNamesOfTheGame() {
    // Taken from the game's own enum, so a clip added to or renamed in the game makes the
    // comparison fail until the generator follows.
    std::vector<std::string> names;
    for (quill::AnimKey key : quill::AnimKeyNames.Values())
        names.emplace_back(quill::platform::EnumName(key));
    return names;
}

// Runs the generator afresh and compares with the build's output, so anything that varies between
// runs, such as an unseeded random value or an unordered container's order, shows up as a
// difference.
TEST(ModelGenTest, GeneratesTheSameBytesOnEveryRun) {
    // This run and the build's run give the same files, unless a hand-made file replaces a generated one.
    const std::filesystem::path overrides = std::filesystem::path(QUILL_ASSET_DIR) / "models";
    const std::vector<GeneratedFile> files = GenerateModels();
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(file.name);
        // A replaced file still counts in the list of names below; just its bytes are left
        // uncompared, since they come from the hand-made file.
        if (std::filesystem::exists(overrides / file.name)) continue;
        // Comparing inside EXPECT_TRUE keeps the failure message to the file's name and the bytes
        // out of it.
        EXPECT_TRUE(ReadBytes(ModelDir() / file.name) == file.bytes) << file.name;
    }
    std::sort(names.begin(), names.end());
    // Equality works both ways: it fails for a generated file the build did not write and also for
    // one left in the directory that the generator no longer makes.
    EXPECT_EQ(names, ModelFiles());
}

// Checks the fixed names, then that there are at least two field items, whose full names are left
// open, and last that each .glb parses as glTF 2.0 with something to draw.
TEST(ModelGenTest, WritesEveryFileTheGameLoads) {
    const std::vector<std::string> files = ModelFiles();
    const std::set<std::string> names(files.begin(), files.end());
    for (const char* name :
         {"rabbit.glb", "bow_tie.glb", "ring.glb", "carrot.glb", "golden_mushroom.glb", "dust_heap.glb",
          "heart.glb", "pick_sparkle.png", "carrot_crumb.png", "gift_box_left.glb", "gift_box_center.glb",
          "gift_box_right.glb", "gift_burst.png"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
    EXPECT_GE(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("field_item_"); }),
              2);
    for (const auto& name : names) {
        // The directory also holds PNG pictures, which the glTF parser can't read.
        if (!name.ends_with(".glb")) continue;
        const tinygltf::Model model = Load(name);
        EXPECT_EQ(model.asset.version, "2.0") << name;
        EXPECT_FALSE(model.meshes.empty()) << name;
    }
}

TEST(ModelGenTest, ReplacementFilesTakeThePlaceOfGeneratedOnes) {
    // Two separate directories: one stands in for the asset folder with hand-made files, the other
    // receives the output.
    testing::TempDir out, hand;
    { std::ofstream(hand.Path() / "heart.glb", std::ios::binary) << "hand-made"; }
    // heart.glb exists in the hand-made folder and so must win over the bytes 1, 2, 3; ring.glb
    // has no replacement and must keep its generated 4, 5. The output's "models" folder does not
    // exist beforehand, so WriteFiles has to create it.
    WriteFiles({{"heart.glb", {1, 2, 3}}, {"ring.glb", {4, 5}}}, out.Path() / "models", hand.Path());
    auto read = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    EXPECT_EQ(read(out.Path() / "models" / "heart.glb"), "hand-made");
    // The two bytes are written as escapes. Neither is zero, so building the string from a literal
    // does not cut it short.
    EXPECT_EQ(read(out.Path() / "models" / "ring.glb"), std::string("\x04\x05"));
}

// Checks the names and also the structure the game leans on: one scene with one root, anchors that
// are bare nodes, and wearables' anchors below the body part they have to move with.
TEST(ModelGenTest, RabbitHasEveryNodeTheGameLooksUp) {
    const tinygltf::Model& m = Rabbit();
    for (const char* name :
         {"Rabbit",     "Hips",         "Body",       "Chest",           "Neck",       "Head",
          "Ear_L",      "Ear_R",        "Ear_L_Tip",  "Ear_R_Tip",       "Eye_L",      "Eye_R",
          "Nose",       "Mouth",        "Cheek_L",    "Cheek_R",         "FrontLeg_L", "FrontLeg_R",
          "FrontPaw_L", "FrontPaw_R",   "HindLeg_L",  "HindLeg_R",       "HindFoot_L", "HindFoot_R",
          "Tail",       "BowTieAnchor", "RingAnchor", "CameraLookPoint", "FoodPoint"}) {
        EXPECT_GE(NodeIndex(m, name), 0) << name;
    }
    // ASSERT and not EXPECT, because the lines below index the first scene and its first node.
    ASSERT_EQ(m.scenes.size(), 1u);
    ASSERT_EQ(m.scenes[0].nodes.size(), 1u);
    EXPECT_EQ(m.nodes[size_t(m.scenes[0].nodes[0])].name, "Rabbit");
    for (const char* anchor : {"BowTieAnchor", "RingAnchor", "CameraLookPoint", "FoodPoint"}) {
        // In tinygltf a mesh of -1 means the node has none, so an anchor marks a place without
        // drawing anything.
        EXPECT_EQ(m.nodes[size_t(NodeIndex(m, anchor))].mesh, -1) << anchor;
    }
    // Being a descendant is enough: the ring then follows the paw, and the bow tie the neck, in
    // whatever clip is playing.
    EXPECT_TRUE(IsUnder(m, NodeIndex(m, "RingAnchor"), NodeIndex(m, "FrontPaw_L")));
    EXPECT_TRUE(IsUnder(m, NodeIndex(m, "BowTieAnchor"), NodeIndex(m, "Neck")));
    // Without skins each mesh moves rigidly with its node. The pose tests below rely on this when
    // they carry vertices along with a single node matrix.
    EXPECT_TRUE(m.skins.empty());
}

TEST(ModelGenTest, RabbitIsAYoungRabbitFacingForwardWithItsLeftSideAtPlusX) {
    const tinygltf::Model& m = Rabbit();
    // Column 3 of a transform is its translation, so this is where the node's origin lies in model
    // space. A missing node gives the origin, which then fails the check that left parts have an x
    // above 0.005.
    auto position = [&](const char* name) { return glm::vec3(WorldMatrix(m, NodeIndex(m, name))[3]); };
    // Left parts at +x, mirrored on the right.
    for (const char* left :
         {"Ear_L", "Eye_L", "Cheek_L", "FrontLeg_L", "FrontPaw_L", "HindLeg_L", "HindFoot_L"}) {
        std::string right = left;
        // Swaps the last letter, so "HindFoot_L" becomes "HindFoot_R". A name added to the list
        // must therefore end in L.
        right.back() = 'R';
        EXPECT_GT(position(left).x, 0.005f) << left;
        EXPECT_NEAR(position(right.c_str()).x, -position(left).x, 1e-5f) << left;
    }
    // The nose is in front of the tail, the food point in front of the nose, on the ground.
    EXPECT_GT(position("Nose").z, position("Tail").z + 0.15f);
    // Forward is +z in the file, so a larger z means further in front.
    EXPECT_GT(position("FoodPoint").z, position("Nose").z);
    EXPECT_FLOAT_EQ(position("FoodPoint").y, 0.0f);
    EXPECT_GT(position("CameraLookPoint").y, 0.05f);

    // About 30 cm from the tail to the ears' tips in metres, sitting on the ground, low-poly but round.
    glm::vec3 lo(1e9f), hi(-1e9f);
    // Gathers the bounds and triangle count over nodes, not meshes, so a mesh used by two nodes
    // counts twice, as it is drawn twice. The bounds start inside out, which lets the first vertex
    // set both ends.
    size_t triangles = 0;
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        if (m.nodes[n].mesh < 0) continue;
        const glm::mat4 world = WorldMatrix(m, int(n));
        for (const auto& prim : m.meshes[size_t(m.nodes[n].mesh)].primitives) {
            const std::vector<float> p = ReadFloats(m, prim.attributes.at("POSITION"));
            for (size_t i = 0; i + 2 < p.size(); i += 3) {
                // The w of 1 applies the node's translation to the point; the bounds have to be in
                // model space because each mesh is stored relative to its own node.
                const glm::vec3 q = glm::vec3(world * glm::vec4(p[i], p[i + 1], p[i + 2], 1.0f));
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            // Three indices make a triangle, so this counts the triangles drawn and not the
            // vertices stored.
            triangles += m.accessors[size_t(prim.indices)].count / 3;
        }
    }
    // The lowest vertex may lie up to 4 mm from the ground either way, which leaves room for
    // rounded feet.
    EXPECT_NEAR(lo.y, 0.0f, 0.004f);
    EXPECT_GT(hi.y, 0.24f);
    EXPECT_LT(hi.y, 0.36f);
    EXPECT_GT(hi.z - lo.z, 0.2f);
    EXPECT_LT(hi.z - lo.z, 0.32f);
    EXPECT_GE(triangles, 3000u);
    EXPECT_LE(triangles, 8000u);
}

// Ties the two eye materials to the eye nodes in both directions, so that whatever the game does
// to an eye node reaches the whole eye and nothing else.
TEST(ModelGenTest, EyeMeshesLiveUnderTheEyeNodesOnly) {
    const tinygltf::Model& m = Rabbit();
    const int eyeL = NodeIndex(m, "Eye_L"), eyeR = NodeIndex(m, "Eye_R");
    int eyeMeshes = 0;
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        if (m.nodes[n].mesh < 0) continue;
        for (const auto& prim : m.meshes[size_t(m.nodes[n].mesh)].primitives) {
            const std::string& material = m.materials[size_t(prim.material)].name;
            const bool underEye = IsUnder(m, int(n), eyeL) || IsUnder(m, int(n), eyeR);
            const bool eyeMaterial = material == "Eye" || material == "EyeShine";
            // Comparing the two flags catches both mistakes at once: an eye part hanging
            // elsewhere, which would stay behind, and some other part hanging under an eye.
            EXPECT_EQ(underEye, eyeMaterial) << m.nodes[n].name << " " << material;
            eyeMeshes += eyeMaterial;
        }
    }
    EXPECT_EQ(eyeMeshes, 4);  // a dark eye and its catch-lights on each side
}

// Compares sorted lists, not sets, so a clip that appears twice fails just as a missing or an
// extra one does.
TEST(ModelGenTest, RabbitHasExactlyTheFortyTwoClips) {
    const tinygltf::Model& m = Rabbit();
    std::vector<std::string> names;
    for (const auto& animation : m.animations) names.push_back(animation.name);
    std::vector<std::string> expected = ClipNamesOfTheGame();
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

// Other tests here take a clip's length from its first track alone; the exact check that the
// tracks of a clip end together is what makes that valid.
TEST(ModelGenTest, ClipsHavePlausibleLengthsAndEveryChannelRunsToTheEnd) {
    const tinygltf::Model& m = Rabbit();
    const int root = NodeIndex(m, "Rabbit");
    for (const auto& clip : m.animations) {
        float length = 0.0f;
        // A first pass finds the latest key of the clip, and the second pass then holds each track
        // to it. A clip without channels keeps length 0 and fails the lower bound.
        for (const auto& [key, track] : Tracks(m, clip)) length = std::max(length, track.times.back());
        EXPECT_GE(length, 0.4f) << clip.name;
        EXPECT_LE(length, 7.0f) << clip.name;
        for (const auto& [key, track] : Tracks(m, clip)) {
            EXPECT_EQ(track.times.front(), 0.0f) << clip.name << " " << key.first;
            // Exact equality is intended: the tracks have to end on the same float, not merely
            // close to it, so that no part of the body stops before the others.
            EXPECT_EQ(track.times.back(), length) << clip.name << " " << key.first;
            EXPECT_TRUE(std::is_sorted(track.times.begin(), track.times.end())) << clip.name;
        }
        // Sample mixes neighbouring keys linearly, so a stepped or spline track would make the
        // posed tests measure something the clip does not play.
        for (const auto& sampler : clip.samplers) EXPECT_EQ(sampler.interpolation, "LINEAR");
        // The game moves and turns the rabbit itself: no clip moves the root.
        for (const auto& channel : clip.channels) EXPECT_NE(channel.target_node, root) << clip.name;
    }
    // Tighter limits for single clips whose timing matters more than the general range of 0.4 to 7
    // seconds.
    const struct {
        const char* clip;
        float atLeast, atMost;
    } lengths[] = {{"Sitting_00_Loop", 2.0f, 3.0f},   {"Sitting_03_Chewing", 1.5f, 2.0f},
                   {"Sitting_Eating_01", 5.0f, 7.0f}, {"Trans_TurnL90", 0.9f, 1.1f},
                   {"Trans_TurnR90", 0.9f, 1.1f},     {"Loco_Walk", 0.4f, 0.8f}};
    for (const auto& c : lengths) {
        const auto tracks = Tracks(m, *FindClip(m, c.clip));
        // Any track would do, as the loop above has checked that they end at the same time.
        const float length = tracks.begin()->second.times.back();
        EXPECT_GE(length, c.atLeast) << c.clip;
        EXPECT_LE(length, c.atMost) << c.clip;
    }
}

TEST(ModelGenTest, LoopsEndOnTheirFirstKey) {
    const tinygltf::Model& m = Rabbit();
    for (const auto& clip : m.animations) {
        // The walk repeats as well but lacks the "_Loop" suffix, so it is named here. A new
        // repeating clip without the suffix would need the same.
        if (!clip.name.ends_with("_Loop") && clip.name != "Loco_Walk") continue;
        bool moves = false;
        for (const auto& [key, track] : Tracks(m, clip)) {
            // The last key must repeat the first float for float; a small difference would be seen
            // as a twitch each time the loop starts over.
            EXPECT_EQ(track.values.front(), track.values.back())
                << clip.name << " " << key.first << " " << key.second;
            // With equal ends, a track of one or two keys can only hold still, so motion needs a
            // third key in at least one track. This keeps a frozen pose from passing as a loop.
            moves |= track.values.size() > 2;
        }
        EXPECT_TRUE(moves) << clip.name << " never moves";
    }
}

// The height of the hips must vary by more than a centimetre, and the hips must come back to where
// they began. Any forward travel left over at the end would jump back at each repeat, since the
// game moves the rabbit itself.
TEST(ModelGenTest, WalkingHopsInPlace) {
    const tinygltf::Model& m = Rabbit();
    const auto tracks = Tracks(m, *FindClip(m, "Loco_Walk"));
    // A clip that does not key the hips' translation makes `at` throw, which fails the test.
    const Track& hips = tracks.at({"Hips", "translation"});
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& v : hips.values) {
        // Component 1 of a translation is y, the height.
        lowest = std::min(lowest, v[1]);
        highest = std::max(highest, v[1]);
    }
    EXPECT_GT(highest - lowest, 0.01f);  // the body leaves the ground
    EXPECT_EQ(hips.values.front(), hips.values.back());
}

// Each clip with the pose it starts from and the pose it ends in; a pose is frame 0 of its resting clip.
TEST(ModelGenTest, ClipsStartAndEndExactlyInTheirPoses) {
    // Maps each pose used in the table below to the clip whose first key defines it. Changing that
    // first key moves the target for all clips that start or end in the pose.
    const std::map<std::string, std::string> rest{
        {"Sitting", "Sitting_00_Loop"}, {"Lying", "Lying_00_Loop"},          {"Stand", "Stand_00_Loop"},
        {"StandHind", "StandHind_00"},  {"StandAlerted", "StandAlerted_00"}, {"Walk", "Loco_Walk"}};
    // One row per clip. For a transition, `from` and `to` differ: "Trans_WalkStart" has to begin
    // on the first key of "Sitting_00_Loop" and end on that of "Loco_Walk".
    const struct {
        const char* clip;
        const char* from;
        const char* to;
    } cases[] = {
        {"Lying_01", "Lying", "Lying"},
        {"Lying_02", "Lying", "Lying"},
        {"Lying_Cleaning", "Lying", "Lying"},
        {"Sitting_01", "Sitting", "Sitting"},
        {"Sitting_02", "Sitting", "Sitting"},
        {"Sitting_03_Chewing", "Sitting", "Sitting"},
        {"Sitting_04_Sniffing", "Sitting", "Sitting"},
        {"Sitting_Cleaning", "Sitting", "Sitting"},
        {"Sitting_DiggingL", "Sitting", "Sitting"},
        {"Sitting_DiggingR", "Sitting", "Sitting"},
        {"Sitting_Eating_01", "Sitting", "Sitting"},
        {"Sitting_Scratching", "Sitting", "Sitting"},
        {"Stand_01", "Stand", "Stand"},
        {"Stand_02", "Stand", "Stand"},
        {"StandAlerted_00", "StandAlerted", "StandAlerted"},
        {"StandAlerted_01", "StandAlerted", "StandAlerted"},
        {"StandAlerted_02", "StandAlerted", "StandAlerted"},
        {"StandAlerted_Checking", "StandAlerted", "StandAlerted"},
        {"StandHind_00", "StandHind", "StandHind"},
        {"StandHind_01", "StandHind", "StandHind"},
        {"Trans_Lying_to_Sitting", "Lying", "Sitting"},
        {"Trans_Lying_to_StandHind", "Lying", "StandHind"},
        {"Trans_Sitting_to_Lying", "Sitting", "Lying"},
        {"Trans_Sitting_to_Stand", "Sitting", "Stand"},
        {"Trans_Sitting_to_StandHind", "Sitting", "StandHind"},
        {"Trans_Stand_to_Sitting", "Stand", "Sitting"},
        {"Trans_StandAlerted_to_StandHind", "StandAlerted", "StandHind"},
        {"Trans_StandHind_to_Lying", "StandHind", "Lying"},
        {"Trans_StandHind_to_Sitting", "StandHind", "Sitting"},
        {"Trans_StandHind_to_StandAlerted", "StandHind", "StandAlerted"},
        {"Trans_TurnL90", "Walk", "Walk"},
        {"Trans_TurnR90", "Walk", "Walk"},
        {"Trans_TurnL90_OnSpot", "Sitting", "Sitting"},
        {"Trans_TurnR90_OnSpot", "Sitting", "Sitting"},
        {"Trans_WalkStart", "Sitting", "Walk"},
        {"Trans_WalkStop", "Walk", "Sitting"},
        {"Add_Look_Up", "Sitting", "Sitting"},
        {"Attack_LegsFront_01", "Sitting", "Sitting"},
    };
    const tinygltf::Model& m = Rabbit();
    // Collects the first key of each track of the resting clip, giving a map from node and
    // property to value that can be looked up with the keys of any other clip.
    auto poseOf = [&](const std::string& pose) {
        std::map<std::pair<std::string, std::string>, std::vector<float>> frame;
        for (const auto& [key, track] : Tracks(m, *FindClip(m, rest.at(pose))))
            frame[key] = track.values.front();
        return frame;
    };
    for (const auto& c : cases) {
        const auto from = poseOf(c.from), to = poseOf(c.to);
        const auto tracks = Tracks(m, *FindClip(m, c.clip));
        // Equal sizes together with the lookup of each key below mean that the clip and its
        // starting pose key exactly the same properties; a part left out of a clip would have no
        // guaranteed start or end.
        EXPECT_EQ(tracks.size(), from.size()) << c.clip;
        for (const auto& [key, track] : tracks) {
            // ASSERT because the comparison below uses `at`, which throws on a missing key and
            // would hide which clip and node are to blame.
            ASSERT_TRUE(from.count(key)) << c.clip << " " << key.first;
            // Compared exactly and component by component. A quaternion and its negative are the
            // same rotation but would differ here, so clips have to agree on the sign as well.
            EXPECT_EQ(track.values.front(), from.at(key))
                << c.clip << " starts " << key.first << " " << key.second;
            EXPECT_EQ(track.values.back(), to.at(key))
                << c.clip << " ends " << key.first << " " << key.second;
        }
    }
    // The nodes' own transforms are the sitting pose, so an unanimated rabbit sits.
    for (const auto& [key, value] : poseOf("Sitting")) {
        // The rest of the test compares the values written on the nodes themselves with the first
        // key of the sitting loop.
        const tinygltf::Node& node = m.nodes[size_t(NodeIndex(m, key.first))];
        std::vector<double> own = key.second == "rotation"      ? node.rotation
                                  : key.second == "translation" ? node.translation
                                                                : node.scale;
        // glTF lets a node omit a property that has its default value, and the parser then leaves
        // the vector empty. The default is filled in for the comparison: no rotation is 0, 0, 0,
        // 1, and no scaling is 1, 1, 1.
        if (own.empty())
            own = key.second == "rotation" ? std::vector<double>{0, 0, 0, 1}
                  : key.second == "scale"  ? std::vector<double>{1, 1, 1}
                                           : std::vector<double>{0, 0, 0};
        // Guards the loop below, which indexes both vectors by the length of `own`.
        ASSERT_EQ(own.size(), value.size()) << key.first;
        // Near and not equal, because node transforms are stored as decimal text in the glTF's
        // JSON and keys as binary floats, so the last digits may differ.
        for (size_t k = 0; k < own.size(); ++k)
            EXPECT_NEAR(own[k], value[k], 1e-6) << key.first << " " << key.second;
    }
}

// Linear interpolation of a track at a time (rotations normalised afterwards by the caller's matrix build).
std::vector<float> Sample(const Track& track, float time) {
    // Times outside the clip hold the nearest end. These two guards also make the search below
    // safe: past them the time lies strictly between the first and last key, so `i + 1` stays in
    // range.
    if (time <= track.times.front()) return track.values.front();
    if (time >= track.times.back()) return track.values.back();
    size_t i = 0;
    while (track.times[i + 1] < time) ++i;
    // Position within the segment from 0 to 1. With keys at 0, 0.5 and 1 and a time of 0.75, i is
    // 1 and s is 0.25 / 0.5 = 0.5. The segment can't have zero length, because its start lies
    // before `time` and its end does not.
    const float s = (time - track.times[i]) / (track.times[i + 1] - track.times[i]);
    std::vector<float> v(track.values[i].size());
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = track.values[i][k] + (track.values[i + 1][k] - track.values[i][k]) * s;
    return v;
}

// Every node's model-space matrix in a clip at a time (the nodes' own transforms where it keys nothing).
std::vector<glm::mat4> PosedWorld(const tinygltf::Model& m,
                                  const std::map<std::pair<std::string, std::string>, Track>& tracks,
                                  float time) {
    // The hierarchy is the same at all times, so the parent links are built once here and not
    // through WorldMatrix, which would rebuild them for each node and would see the unposed
    // transforms.
    const std::vector<int> parent = Parents(m);
    // Works on a copy of the nodes, so the shared model keeps its sitting pose and properties
    // without a key keep the node's own value.
    std::vector<tinygltf::Node> nodes = m.nodes;
    for (const auto& [key, track] : tracks) {
        const std::vector<float> v = Sample(track, time);
        tinygltf::Node& node = nodes[size_t(NodeIndex(m, key.first))];
        std::vector<double>& target = key.second == "rotation"      ? node.rotation
                                      : key.second == "translation" ? node.translation
                                                                    : node.scale;
        target.assign(v.begin(), v.end());
        if (key.second == "rotation") {
            // Mixing two unit quaternions linearly gives a shorter one: halfway between no turn
            // and a 90 degree turn its length is about 0.92. Turned into a matrix like that, it
            // would distort the mesh, so it is brought back to length 1.
            const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
            for (double& q : target) q /= len;
        }
    }
    std::vector<glm::mat4> world(nodes.size());
    // Each node climbs its own chain to the root, so the result does not depend on parents coming
    // before their children in the file.
    for (size_t n = 0; n < nodes.size(); ++n) {
        glm::mat4 w(1.0f);
        for (int k = int(n); k >= 0; k = parent[size_t(k)]) w = LocalMatrix(nodes[size_t(k)]) * w;
        world[n] = w;
    }
    return world;
}

// The vertices of a node's mesh in the node's own space.
std::vector<glm::vec3> MeshPoints(const tinygltf::Model& m, int node, size_t step = 3) {
    // `step` counts floats, not vertices, so it has to be a multiple of 3: the default takes each
    // vertex, and 9 takes every third one. Any other step would mix coordinates of neighbouring
    // vertices. A node of -1 or one without a mesh gives an empty list.
    std::vector<glm::vec3> points;
    if (node < 0 || m.nodes[size_t(node)].mesh < 0) return points;
    for (const auto& prim : m.meshes[size_t(m.nodes[size_t(node)].mesh)].primitives) {
        const std::vector<float> p = ReadFloats(m, prim.attributes.at("POSITION"));
        for (size_t i = 0; i + 2 < p.size(); i += step) points.emplace_back(p[i], p[i + 1], p[i + 2]);
    }
    return points;
}

// Plays each clip at 15 frames a second and looks for the lowest sampled vertex of each mesh. Up
// to 6 mm below the ground is allowed.
TEST(ModelGenTest, NoClipPushesTheRabbitThroughTheGround) {
    const tinygltf::Model& m = Rabbit();
    // A few hundred vertices of every mesh are enough to see a paw or the belly sink.
    std::vector<std::pair<int, std::vector<glm::vec3>>> meshes;
    // The vertices are read once, up front. Clips move nodes and not vertices, so the same points
    // serve for all clips and times.
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        if (m.nodes[n].mesh >= 0) meshes.emplace_back(int(n), MeshPoints(m, int(n), 9));
    }
    for (const auto& clip : m.animations) {
        const auto tracks = Tracks(m, clip);
        const float length = tracks.begin()->second.times.back();
        // The small margin on the end keeps the last frame when adding up fifteenths drifts just
        // past the clip's length, and the clamp inside then samples exactly at the end.
        for (float time = 0.0f; time <= length + 1e-4f; time += 1.0f / 15.0f) {
            const std::vector<glm::mat4> world = PosedWorld(m, tracks, std::min(time, length));
            for (const auto& [node, points] : meshes) {
                // Works out just the height of each transformed point. glm indexes by column
                // first, so w[0][1], w[1][1], w[2][1] and w[3][1] together are the matrix's y row.
                // Skipping x and z matters with this many points, clips and frames.
                const glm::mat4& w = world[size_t(node)];
                float lowest = 1e9f;
                for (const auto& p : points)
                    lowest = std::min(lowest, w[0][1] * p.x + w[1][1] * p.y + w[2][1] * p.z + w[3][1]);
                EXPECT_GT(lowest, -0.006f)
                    << clip.name << " at " << time << " s: " << m.nodes[size_t(node)].name;
            }
        }
    }
}

// A real bunny hop: the hind feet push off behind where they rest, then swing forward past the front paws.
TEST(ModelGenTest, TheHopsHindFeetPushOffBehindAndLandAheadOfTheFrontPaws) {
    // Follows two distances through the walk for each side: how far the hind toes get past the
    // front paw, and how far the hind foot gets behind its place in the sitting pose.
    const tinygltf::Model& m = Rabbit();
    const auto tracks = Tracks(m, *FindClip(m, "Loco_Walk"));
    const float length = tracks.begin()->second.times.back();
    for (const char* side : {"_L", "_R"}) {
        const int foot = NodeIndex(m, std::string("HindFoot") + side);
        const int paw = NodeIndex(m, std::string("FrontPaw") + side);
        // The toes: the foot's vertex furthest forward at rest.
        glm::vec3 toes(0.0f, 0.0f, -1e9f);
        // Searched in the foot's own space, so the vertex found can be carried along by the foot's
        // posed matrix in each frame below.
        for (const glm::vec3& p : MeshPoints(m, foot)) {
            if (p.z > toes.z) toes = p;
        }
        // The foot node's origin in the sitting pose, from the nodes' own transforms; the push-off
        // is measured against this and not against the walk's first key.
        const float restHeel = WorldMatrix(m, foot)[3].z;
        float mostBehind = 1e9f, mostAhead = -1e9f;
        for (float time = 0.0f; time <= length; time += 1.0f / 30.0f) {
            const std::vector<glm::mat4> world = PosedWorld(m, tracks, time);
            const float toesZ = (world[size_t(foot)] * glm::vec4(toes, 1.0f)).z;
            // Positive once the toes are in front of the paw node's origin: toes at z 0.12 with
            // the paw at 0.10 give 0.02, which clears the centimetre asked for below. The paw
            // moves too, so both are taken from the same frame.
            mostAhead = std::max(mostAhead, toesZ - world[size_t(paw)][3].z);
            // Negative when the foot is behind its resting place; the minimum keeps the furthest
            // push back.
            mostBehind = std::min(mostBehind, world[size_t(foot)][3].z - restHeel);
        }
        EXPECT_GT(mostAhead, 0.01f) << side << ": the hind toes never pass the front paw";
        EXPECT_LT(mostBehind, -0.01f) << side << ": the hind foot never pushes off behind";
    }
}

// Fed, the rabbit eats facing the close camera (in front, to its right and above): its face stays turned
// to it and neither ear points at it.
TEST(ModelGenTest, EatingKeepsTheFaceToTheFeedingCameraAndTheEarsOutOfItsWay) {
    const tinygltf::Model& m = Rabbit();
    const auto tracks = Tracks(m, *FindClip(m, "Sitting_Eating_01"));
    // In the model's own axes, in metres. The rabbit's left is +x, so the negative x puts the
    // camera on its right, with the positive z in front of it. If the game's feeding camera moves,
    // this copy has to follow by hand.
    const glm::vec3 camera(-0.18f, 0.56f, 0.66f);
    const int head = NodeIndex(m, "Head");
    for (const char* side : {"_L", "_R"}) {
        const int base = NodeIndex(m, std::string("Ear") + side);
        const int tip = NodeIndex(m, std::string("Ear") + side + "_Tip");
        // The ear's far end: the tip's vertex furthest from the ear's base at rest.
        const glm::mat4 restBase = WorldMatrix(m, base), restTip = WorldMatrix(m, tip);
        // Kept in the space of the tip node and not in model space, so that the posed matrix of
        // each frame can place it.
        glm::vec3 end(0.0f);
        float furthest = -1.0f;
        for (const glm::vec3& p : MeshPoints(m, tip)) {
            // The distance is measured in model space because the two nodes have different
            // origins; points in the tip's own space could not be compared with the ear's base.
            const float d = glm::distance(glm::vec3(restTip * glm::vec4(p, 1.0f)), glm::vec3(restBase[3]));
            if (d > furthest) {
                furthest = d;
                end = p;
            }
        }
        // From the first reach to the last pull, while the muzzle is at the carrot.
        for (float time = 0.7f; time <= 5.0f; time += 1.0f / 15.0f) {
            const std::vector<glm::mat4> world = PosedWorld(m, tracks, time);
            const glm::vec3 earBase(world[size_t(base)][3]);
            const glm::vec3 ear =
                glm::normalize(glm::vec3(world[size_t(tip)] * glm::vec4(end, 1.0f)) - earBase);
            // Both directions have length 1, so the arc cosine of their dot product is the angle
            // between them: 0 degrees points straight at the camera, 90 is side-on. The ear has to
            // stay more than 70 away.
            const float toward = glm::degrees(std::acos(glm::dot(ear, glm::normalize(camera - earBase))));
            EXPECT_GT(toward, 70.0f) << side << " ear points at the camera at " << time << " s";
            const glm::vec3 headAt(world[size_t(head)][3]);
            // The w of 0 makes this a direction, so the head's position drops out and just its
            // turning counts. The face looks along the head's +z.
            const glm::vec3 face = glm::normalize(glm::vec3(world[size_t(head)] * glm::vec4(0, 0, 1, 0)));
            // A dot product of 0.2 is an angle of about 78 degrees, so the head may swing well to
            // the side while eating but not turn its profile or back to the camera.
            EXPECT_GT(glm::dot(face, glm::normalize(camera - headAt)), 0.2f)
                << "face turned away at " << time;
        }
    }
}

TEST(ModelGenTest, WearablesCarryEveryPatternMaterial) {
    // `materials` lists the full set for each file with the default first, because the last check
    // compares the mesh's material with the front entry. `textured` names those that need a
    // picture as well as a colour.
    const struct {
        const char* file;
        std::vector<std::string> materials;
        std::vector<std::string> textured;
    } cases[] = {
        {"bow_tie.glb",
         {"bowTieRed", "bowTieBlue", "bowTieBlack", "bowTiePinkDot", "bowTieYellowDot", "bowTiePurpleDot",
          "bowTieCamouflage", "bowTieRainbow", "bowTieGold"},
         {"bowTiePinkDot", "bowTieYellowDot", "bowTiePurpleDot", "bowTieCamouflage", "bowTieRainbow",
          "bowTieGold"}},
        {"ring.glb",
         {"ringPink", "ringYellow", "ringBlue", "ringPurple", "ringGreen", "ringRainbow"},
         {"ringRainbow"}},
    };
    for (const auto& c : cases) {
        const tinygltf::Model m = Load(c.file);
        // The pointers refer into `m`, which has to outlive the map and keep its materials
        // unchanged.
        std::map<std::string, const tinygltf::Material*> byName;
        for (const auto& material : m.materials) byName[material.name] = &material;
        // With the size equal and each expected name present, the file holds no pattern names
        // beyond the list.
        EXPECT_EQ(byName.size(), c.materials.size()) << c.file;
        for (const auto& name : c.materials) EXPECT_TRUE(byName.count(name)) << c.file << " " << name;
        for (const auto& name : c.textured) {
            ASSERT_TRUE(byName.count(name)) << name;
            // The index is -1 when a material has no base colour texture, which the assertion
            // below catches before it is used as an index.
            const int texture = byName[name]->pbrMetallicRoughness.baseColorTexture.index;
            ASSERT_GE(texture, 0) << name;
            // A material points to a texture, and the texture's `source` points to the image that
            // holds the pixels.
            const tinygltf::Image& image = m.images[size_t(m.textures[size_t(texture)].source)];
            EXPECT_EQ(image.mimeType, "image/png") << name;
            EXPECT_GT(image.width, 0) << name;  // decoded from the embedded picture
        }
        // The mesh wears the first (default) material; the others wait in the file.
        ASSERT_EQ(m.meshes.size(), 1u) << c.file;
        EXPECT_EQ(m.materials[size_t(m.meshes[0].primitives[0].material)].name, c.materials.front());
    }
}

// Each volume lies on the ground along z, tip toward +z and leaves toward -z; the origin is under the
// middle of the whole root, and bites take the carrot from its tip while the crown stays put.
TEST(ModelGenTest, CarrotHasItsThreeVolumesLyingOnTheGroundAroundItsMiddle) {
    const tinygltf::Model m = Load("carrot.glb");
    struct Extent {
        glm::vec3 min{1e9f}, max{-1e9f};
    };
    // The extent of the volume's primitive that wears `material`.
    auto extent = [&](const char* node, const char* material) {
        Extent e;
        const int n = NodeIndex(m, node);
        EXPECT_GE(n, 0) << node;
        if (n < 0) return e;
        for (const auto& prim : m.meshes[size_t(m.nodes[size_t(n)].mesh)].primitives) {
            if (m.materials[size_t(prim.material)].name != material) continue;
            const auto& accessor = m.accessors[size_t(prim.attributes.at("POSITION"))];
            for (int i = 0; i < 3; ++i) {
                e.min[i] = std::min(e.min[i], float(accessor.minValues[size_t(i)]));
                e.max[i] = std::max(e.max[i], float(accessor.maxValues[size_t(i)]));
            }
        }
        return e;
    };
    // Ordered from whole to nearly eaten; the loop below compares each volume's tip with the one
    // before it, so the order matters.
    const char* volumes[] = {"Carrot_Big", "Carrot_Middle", "Carrot_Small"};
    const Extent big = extent("Carrot_Big", "Carrot");
    // Centred means the ends mirror each other: a root from -0.04 to 0.04 passes, one from 0 to
    // 0.08 does not.
    EXPECT_NEAR(big.min.z, -big.max.z, 1e-4f) << "the origin is under the middle of the root";
    EXPECT_LT(big.max.z - big.min.z, 0.1f) << "a short carrot beside a 30 cm rabbit";
    // Starts far beyond any real tip, so the first volume passes and sets the mark for the next.
    float lastTip = 1e9f;
    for (const char* volume : volumes) {
        SCOPED_TRACE(volume);
        const Extent root = extent(volume, "Carrot"), leaves = extent(volume, "CarrotLeaf");
        // Whichever hangs lower, the root or the leaves, has to touch the ground; the other may be
        // higher.
        EXPECT_NEAR(std::min(root.min.y, leaves.min.y), 0.0f, 1e-4f) << "resting on the ground";
        EXPECT_NEAR(root.min.z, big.min.z, 1e-4f) << "the crown stays where it was";
        EXPECT_LT(root.max.z, lastTip) << "each bite shortens it from the tip";
        // The leaves may reach up to a centimetre into the root, so that they can be sunk into the
        // crown without a gap.
        EXPECT_LT(leaves.max.z, root.min.z + 0.01f) << "the leaves are at the crown, away from the tip";
        lastTip = root.max.z;
    }
}

TEST(ModelGenTest, TheSparkleAndCrumbPicturesAreTransparentAroundTheirShapes) {
    for (const char* name : {"pick_sparkle.png", "carrot_crumb.png", "gift_burst.png"}) {
        const std::vector<uint8_t> bytes = ReadBytes(ModelDir() / name);
        tinygltf::Image image;
        std::string err, warn;
        // Decodes the PNG directly from its bytes, as these pictures stand alone and are not
        // embedded in a model.
        ASSERT_TRUE(
            tinygltf::LoadImageData(&image, 0, &err, &warn, 0, 0, bytes.data(), int(bytes.size()), nullptr))
            << name << err;
        // The alpha lookup below counts on four bytes per pixel, so any other layout has to stop
        // the test here.
        ASSERT_EQ(image.component, 4) << name;
        const auto alpha = [&](int x, int y) {
            // Rows follow each other from the top, and alpha is the fourth byte of a pixel. In a
            // picture 64 wide, pixel (2, 1) is number 66, so its alpha is byte 66 * 4 + 3 = 267.
            return image.image[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3];
        };
        EXPECT_EQ(alpha(0, 0), 0) << name;
        EXPECT_GT(alpha(image.width / 2, image.height / 2), 200) << name;
    }
}

// Back-face culling hides a part whose triangles wind the wrong way: every triangle must face where its
// vertex normals point.
TEST(ModelGenTest, KeyframesArePackedIntoSharedAccessorsAndLoadBackAsWritten) {
    // Two clips of one length: the same key times, a pose held still on two nodes, and moving keys.
    Asset asset;
    // AddNode returns the new node's index, which serves as the parent for later nodes and as the
    // target of the channels; -1 stands for no parent.
    const int root = asset.AddNode("Root", -1);
    const int head = asset.AddNode("Head", root, {0, 0.1f, 0});
    const int tail = asset.AddNode("Tail", root, {0, 0, -0.1f});
    const std::vector<float> times{0.0f, 0.5f, 1.0f};
    // The identity rotation, stored as x, y, z, w. Keys of all kinds are written as vec4, and
    // translations and scales fill the fourth component with 0.
    const glm::vec4 still(0.0f, 0.0f, 0.0f, 1.0f);
    // Gives each channel the same key times, so that the writer has the chance to store them once.
    const auto channel = [&](int node, ChannelPath path, std::vector<glm::vec4> values, bool step = false) {
        return Channel{node, path, step, times, std::move(values)};
    };
    asset.animations.push_back({"Stand_01",
                                {channel(head, ChannelPath::Rotation, {still, still, still}),
                                 channel(tail, ChannelPath::Rotation, {still, still, still}),
                                 channel(head, ChannelPath::Translation,
                                         {{0, 0.1f, 0, 0}, {0.02f, 0.12f, 0, 0}, {0, 0.1f, 0, 0}})}});
    asset.animations.push_back(
        {"Stand_02",
         {channel(head, ChannelPath::Rotation, {still, still, still}),
          channel(tail, ChannelPath::Scale, {{1, 1, 1, 0}, {1.2f, 1, 1, 0}, {1, 1, 1, 0}}, true),
          channel(tail, ChannelPath::Rotation, {{0, 0.38f, 0, 0.92f}, still, still})}});

    const std::vector<uint8_t> bytes = WriteGlb(asset);
    tinygltf::Model m;
    tinygltf::TinyGLTF gltf;
    std::string err, warn;
    ASSERT_TRUE(gltf.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), unsigned(bytes.size()))) << err;
    // One accessor for the times, one per distinct value array; one buffer view per kind of keys.
    EXPECT_EQ(m.accessors.size(), 5u);
    // Times, rotations, translations and scales make the four kinds.
    EXPECT_EQ(m.bufferViews.size(), 4u);
    ASSERT_EQ(m.animations.size(), 2u);
    EXPECT_EQ(m.animations[0].samplers.size(), 2u);  // the two nodes held still share a sampler
    // The three channels of the second clip have different values, so none of them can share a
    // sampler.
    EXPECT_EQ(m.animations[1].samplers.size(), 3u);
    for (const auto& clip : m.animations) {
        // Both clips have to point to the same accessor for their times, which shows that sharing
        // reaches across clips and not just within one.
        for (const auto& sampler : clip.samplers) EXPECT_EQ(sampler.input, m.animations[0].samplers[0].input);
    }

    // The second half reads the packed bytes back through the engine's own loader, to prove that
    // shared accessors still give each channel its own keys.
    quill::testing::TempDir dir;
    const std::filesystem::path path = dir.Path() / "packed.glb";
    WriteFileBytes(path, bytes);
    const auto loaded = platform::LoadModelFile(path);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->clips.size(), asset.animations.size());
    for (size_t c = 0; c < asset.animations.size(); ++c) {
        const platform::AnimationClip& clip = *loaded->clips[c];
        EXPECT_EQ(clip.name, asset.animations[c].name);
        for (const Channel& written : asset.animations[c].channels) {
            // Looked up by node name, which is how the loaded clip ties its keys to a part.
            const platform::NodeChannels* read = clip.Find(asset.nodes[size_t(written.node)].name);
            ASSERT_NE(read, nullptr);
            // Compares one loaded track with the written channel. `mirrored` turns a written key
            // into the value expected in the engine's axes, so one check serves all three
            // properties. An ASSERT in here leaves just this lambda, and the loop over the
            // channels goes on.
            const auto expect = [&](const auto& track, auto mirrored) {
                EXPECT_EQ(track.times, written.times) << clip.name;
                EXPECT_EQ(track.interpolation,
                          written.step ? platform::Interpolation::Step : platform::Interpolation::Linear);
                ASSERT_EQ(track.values.size(), written.values.size());
                for (size_t k = 0; k < written.values.size(); ++k) {
                    EXPECT_EQ(track.values[k], mirrored(written.values[k])) << clip.name << " key " << k;
                }
            };
            // The loader mirrors x into the engine's axes.
            if (written.path == ChannelPath::Rotation) {
                // Mirroring x keeps a rotation's x and w and flips y and z. The written key (0,
                // 0.38, 0, 0.92) has a length of about 0.995, so it is normalised as well, giving
                // y of about -0.382 and w of about 0.924.
                expect(read->rotation,
                       [](glm::vec4 q) { return glm::normalize(glm::quat(q.w, q.x, -q.y, -q.z)); });
            } else if (written.path == ChannelPath::Translation) {
                // Only x changes sign: the head's middle key at x 0.02 is expected at -0.02.
                expect(read->translation, [](glm::vec4 v) { return glm::vec3(-v.x, v.y, v.z); });
            } else {
                // A scale has no direction, so the mirroring leaves it as it was written.
                expect(read->scale, [](glm::vec4 v) { return glm::vec3(v); });
            }
        }
    }
}

TEST(ModelGenTest, TrianglesFaceOutwardInEveryModel) {
    for (const auto& name : ModelFiles()) {
        if (!name.ends_with(".glb")) continue;
        const tinygltf::Model m = Load(name);
        for (const auto& mesh : m.meshes) {
            for (const auto& prim : mesh.primitives) {
                const std::vector<float> p = ReadFloats(m, prim.attributes.at("POSITION"));
                const std::vector<float> n = ReadFloats(m, prim.attributes.at("NORMAL"));
                const std::vector<uint32_t> idx = ReadIndices(m, prim.indices);
                // Counts the triangles whose winding disagrees with their normals.
                size_t against = 0;
                for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                    glm::vec3 v[3], normal(0.0f);
                    for (int c = 0; c < 3; ++c) {
                        // An index counts vertices and the arrays hold three floats each, so
                        // vertex 5 starts at float 15.
                        const size_t i = idx[t + size_t(c)] * 3;
                        v[c] = glm::vec3(p[i], p[i + 1], p[i + 2]);
                        normal += glm::vec3(n[i], n[i + 1], n[i + 2]);
                    }
                    // The cross product of two edges points to the side from which the corners run
                    // counter-clockwise, glTF's front. A negative dot product with the summed
                    // vertex normals means the triangle faces inward. One without area gives 0 and
                    // is not counted.
                    if (glm::dot(glm::cross(v[1] - v[0], v[2] - v[0]), normal) < 0.0f) ++against;
                }
                // Up to one triangle in fifty may disagree, rounded down: 360 indices are 120
                // triangles and allow 2, while a primitive with fewer than 50 triangles allows
                // none.
                EXPECT_LE(against, idx.size() / 3 / 50) << name << " " << mesh.name;
            }
        }
    }
}

}  // namespace
}  // namespace quill::model_gen
