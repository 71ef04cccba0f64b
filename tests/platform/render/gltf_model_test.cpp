// glTF loading: node tree, mirrored axes, materials, clips, the cache and instantiation.
#include "platform/render/gltf_model.h"

#include <gtest/gtest.h>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine_fixture.h"
#include "platform/anim/clip_player.h"
#include "platform/render/gltf_writer.h"
#include "platform/scene/world.h"
#include "test_support.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::GltfWriter;
using quill::testing::RotationKey;
using quill::testing::TempDir;

// Writes small glTF files with GltfWriter, loads them and compares the result with the numbers
// that were written. LoadModelFile gives the asset directly, while LoadModel goes through the
// cache. Tests of the object tree then pass the asset to InstantiateModel with the scenes of an
// Engine and read the transforms and renderers of the created objects. The indices that AddNode
// and AddMaterial return are handles for later writer calls, so a parent or material is added
// before what refers to it, and Write comes before loading.
glm::quat AxisAngle(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Each axis is checked on its own, so a failure tells which one is off. The tolerance is absolute,
// which suits the coordinates here, all of about one unit or less.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

// A little animal: root, body with two fur materials, a head with ears on its own left (+x in glTF) and
// right.
struct Critter {
    TempDir dir;
    // Members are initialised in the order they are declared and this initialiser calls
    // dir.Path(), so dir has to stay above it.
    std::filesystem::path path = dir.Path() / "critter.glb";

    Critter() {
        GltfWriter w;
        int root = w.AddNode("Rabbit");
        int body = w.AddNode("Body", root, {0, 0.1f, 0});
        int head = w.AddNode("Head", body, {0, 0.05f, 0.1f});
        int earL = w.AddNode("Ear_L", head, {0.03f, 0.05f, 0});
        w.AddNode("Ear_R", head, {-0.03f, 0.05f, 0});
        w.AddNode("FoodPoint", root, {0, 0, 0.2f});
        int white = w.AddMaterial("furWhite", {1, 1, 1, 1});
        int brown = w.AddMaterial("furBrown", {0.2140f, 0.0f, 0.0f, 1});
        w.AddMaterial("bowTieGold", {1, 0.5f, 0, 1});  // no mesh uses it
        // One primitive is written per listed material: two for the body, one for the ear. The
        // order matters, since a test expects the body's renderers as furWhite, then furBrown.
        w.AddTriangles(body, {white, brown});
        w.AddTriangles(earL, {white});
        // Key values are four floats wide for every kind of channel. A translation uses the first
        // three, so the last 0 is only filler.
        w.AddClip("Stand_00_Loop",
                  {{earL, "translation", "LINEAR", {0, 1}, {{0.04f, 0.05f, 0, 0}, {0.04f, 0.05f, 0, 0}}}});
        // The last key time sets the expected length: 2.0 here, although the keys are unevenly
        // spaced.
        w.AddClip("Stand_01",
                  {{head,
                    "rotation",
                    "STEP",
                    {0, 0.5f, 2.0f},
                    {RotationKey(0, {0, 1, 0}), RotationKey(90, {0, 1, 0}), RotationKey(0, {0, 1, 0})}}});
        w.AddClip("Loco_Walk", {{head, "scale", "LINEAR", {0, 0.75f}, {{1, 1, 1, 0}, {1, 1, 1, 0}}}});
        // ASSERT_TRUE returns from the enclosing function, which a constructor does not allow, so
        // a failed write is only recorded here and the load that follows fails too.
        EXPECT_TRUE(w.Write(path));
    }
};

TEST(GltfModel, LoadsTheNodeTreeMaterialsAndClips) {
    Critter c;
    std::string error;
    auto asset = LoadModelFile(c.path, &error);
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(asset->name, "critter");
    // Roots are indices into nodes, not names, so the expected value is looked up by name.
    ASSERT_EQ(asset->roots, std::vector<int>{asset->FindNode("Rabbit")});
    const ModelNode& head = asset->nodes[static_cast<size_t>(asset->FindNode("Head"))];
    EXPECT_EQ(asset->nodes[static_cast<size_t>(head.parent)].name, "Body");
    EXPECT_EQ(head.children.size(), 2u);
    EXPECT_EQ(asset->nodes[static_cast<size_t>(asset->FindNode("Body"))].primitives.size(), 2u);

    // The third material is the one no mesh uses: the loader must keep it so that it can still be
    // found by name.
    ASSERT_EQ(asset->materials.size(), 3u);
    EXPECT_TRUE(asset->FindMaterial("bowTieGold"));
    EXPECT_FALSE(asset->FindMaterial("bowTieRed"));

    struct ClipCase {
        const char* name;
        float length;
        bool loop;
    };
    // glTF has no loop flag for an animation, so the loader has to work it out. Stand_01 ends on
    // the same rotation it starts with and still must not loop. The lengths are the last key
    // times: 1, 2 and 0.75 seconds.
    for (const ClipCase& expected : {ClipCase{"Stand_00_Loop", 1.0f, true}, ClipCase{"Stand_01", 2.0f, false},
                                     ClipCase{"Loco_Walk", 0.75f, true}}) {
        auto clip = asset->FindClip(expected.name);
        ASSERT_TRUE(clip) << expected.name;
        EXPECT_FLOAT_EQ(clip->length, expected.length) << expected.name;
        EXPECT_EQ(clip->loop, expected.loop) << expected.name;
    }
    EXPECT_EQ(asset->FindClip("Stand_01")->Find("Head")->rotation.interpolation, Interpolation::Step);
}

TEST(GltfModel, InstantiatesOneObjectPerNodeWithARendererPerPrimitive) {
    Critter c;
    auto asset = LoadModelFile(c.path);
    ASSERT_TRUE(asset);
    Engine e;
    Object* holder = e.Create("holder");
    Object* root = InstantiateModel(e.Scenes(), *asset, holder);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name(), "Rabbit");
    EXPECT_EQ(root->Parent(), holder);
    Object* earL = root->FindChild("Ear_L");
    ASSERT_TRUE(earL);
    EXPECT_EQ(earL->Parent()->Name(), "Head");
    EXPECT_TRUE(root->FindChild("FoodPoint"));

    Object* body = root->FindChild("Body");
    auto renderers = body->GetComponentsInChildren<MeshRenderer>();
    std::vector<std::string> bodyMaterials;
    // The search also returns renderers further down, such as the one on Ear_L below Head. Only
    // those on the body itself are collected, in the order of its primitives.
    for (MeshRenderer* r : renderers) {
        if (&r->GetObject() == body) bodyMaterials.push_back(r->material->name);
    }
    EXPECT_EQ(bodyMaterials, (std::vector<std::string>{"furWhite", "furBrown"}));
    EXPECT_EQ(root->FindChild("FoodPoint")->GetComponent<MeshRenderer>(), nullptr);

    ClipPlayer* player = AddClipPlayer(*root, *asset);
    EXPECT_EQ(player->StateNames(), (std::vector<std::string>{"Stand_00_Loop", "Stand_01", "Loco_Walk"}));
}

TEST(GltfModel, SeveralRootsHangUnderAnObjectNamedAfterTheFile) {
    TempDir dir;
    GltfWriter w;
    for (const char* name : {"Carrot_Big", "Carrot_Middle", "Carrot_Small"}) w.AddNode(name);
    ASSERT_TRUE(w.Write(dir.Path() / "carrot.glb"));
    auto asset = LoadModelFile(dir.Path() / "carrot.glb");
    ASSERT_TRUE(asset);
    Engine e;
    Object* root = InstantiateModel(e.Scenes(), *asset);
    // With three roots there is no single node to return, so an extra object takes the file's stem
    // as its name, "carrot" from carrot.glb.
    EXPECT_EQ(root->Name(), "carrot");
    ASSERT_EQ(root->ChildCount(), 3u);
    EXPECT_EQ(root->Child(2)->Name(), "Carrot_Small");
}

// glTF is right-handed with the model's own left at +x; the engine is left-handed with +x to the right.
// Whatever glTF puts on the model's left must end on its left here, and turns toward the left must stay turns
// to the left.
TEST(GltfModel, MirrorsXSoTheModelsLeftStaysItsLeft) {
    TempDir dir;
    GltfWriter w;
    int root = w.AddNode("Root");
    int earL = w.AddNode("Ear_L", root, {0.03f, 0.05f, 0});
    w.AddNode("Ear_R", root, {-0.03f, 0.05f, 0});
    // 90 degrees about +y in glTF turns +z (forward) to +x: the model's left.
    int turned = w.AddNode("TurnedLeft", root, {0, 0, 0}, AxisAngle(90, {0, 1, 0}));
    // One unit along the turned node's own forward axis. In glTF that lands at (1, 0, 0) under the
    // root, so after mirroring it must be at (-1, 0, 0). This checks that rotation and translation
    // are mirrored consistently through the hierarchy.
    int ahead = w.AddNode("AheadOfTurned", turned, {0, 0, 1});
    // The same placement written as a matrix.
    w.AddMatrixNode(
        "MatrixTurnedLeft", root,
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0, 0)) * glm::mat4_cast(AxisAngle(90, {0, 1, 0})));
    int tilted = w.AddNode("TiltedUp", root, {0, 0, 0}, AxisAngle(-30, {1, 0, 0}));
    w.AddTriangles(ahead, {w.AddMaterial("m", glm::vec4(1.0f))});
    // Both keys of each channel hold the same value, so sampling halfway must give exactly the
    // mirrored key, whatever the interpolation does between them.
    w.AddClip(
        "Wag",
        {{earL, "translation", "LINEAR", {0, 1}, {{0.05f, 0, 0, 0}, {0.05f, 0, 0, 0}}},
         {tilted, "rotation", "LINEAR", {0, 1}, {RotationKey(90, {0, 1, 0}), RotationKey(90, {0, 1, 0})}}});
    ASSERT_TRUE(w.Write(dir.Path() / "axes.glb"));
    auto asset = LoadModelFile(dir.Path() / "axes.glb");
    ASSERT_TRUE(asset);

    Engine e;
    Object* r = InstantiateModel(e.Scenes(), *asset);
    const Transform& rt = r->GetTransform();
    // Projects a position on the root's right axis: negative is left, positive is right. The root
    // stands at the origin, so its own position need not be subtracted.
    auto side = [&](const char* name) {
        return glm::dot(r->FindChild(name)->GetTransform().Position(), rt.Right());
    };
    EXPECT_LT(side("Ear_L"), 0.0f) << "the left ear is on the model's left";
    EXPECT_GT(side("Ear_R"), 0.0f);
    // Only x changes sign: (0.03, 0.05, 0) becomes (-0.03, 0.05, 0).
    ExpectNear(r->FindChild("Ear_L")->GetTransform().LocalPosition(), {-0.03f, 0.05f, 0});

    ExpectNear(r->FindChild("TurnedLeft")->GetTransform().Forward(), -rt.Right());
    ExpectNear(r->FindChild("AheadOfTurned")->GetTransform().Position(), {-1, 0, 0});
    ExpectNear(r->FindChild("MatrixTurnedLeft")->GetTransform().Forward(), -rt.Right());
    ExpectNear(r->FindChild("MatrixTurnedLeft")->GetTransform().Position(), {-0.5f, 0, 0});
    // -30 degrees about +x lifts forward toward +y in glTF; mirroring leaves turns about x alone.
    EXPECT_GT(r->FindChild("TiltedUp")->GetTransform().Forward().y, 0.4f);

    // Mesh: positions mirrored, normals with them, winding kept counter-clockwise seen from the normal's
    // side.
    const Mesh& mesh = *r->FindChild("AheadOfTurned")->GetComponent<MeshRenderer>()->mesh;
    // The writer's triangle has its second corner at (1, 0, 0). Its normal points along z and so
    // has no x to flip.
    ExpectNear(mesh.vertices[1].position, {-1, 0, 0});
    ExpectNear(mesh.vertices[0].normal, {0, 0, 1});
    // Mirroring one axis reverses the winding. The corners become (0,0,0), (-1,0,0), (0,1,0), and
    // in their old order the cross product is (0,0,-1), against the normal. The loader must
    // therefore also reverse the index order, which gives (0,0,1) and a positive dot product.
    const glm::vec3 a = mesh.vertices[mesh.indices[0]].position, b = mesh.vertices[mesh.indices[1]].position,
                    c = mesh.vertices[mesh.indices[2]].position;
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), mesh.vertices[0].normal), 0.0f);

    // Keys are mirrored the same way.
    auto clip = asset->FindClip("Wag");
    NodePose rest;
    ExpectNear(clip->Find("Ear_L")->Sample(0.5f, rest).position, {-0.05f, 0, 0});
    // The key turns 90 degrees about +y, which takes forward to +x in glTF and so to -x here. The
    // clip's rotation stands in place of the node's own tilt.
    ExpectNear(clip->Find("TiltedUp")->Sample(0.5f, rest).rotation * glm::vec3(0, 0, 1), {-1, 0, 0});
}

TEST(GltfModel, BaseColoursAndVertexColoursArrivedLinearAndAreShownInDisplayValues) {
    TempDir dir;
    GltfWriter w;
    int root = w.AddNode("Root");
    // 0.2140 linear is 0.5 on screen; 0.5 linear is 0.7354.
    int dark = w.AddMaterial("dark", {0.2140f, 0.5f, 1.0f, 1.0f});
    int glass = w.AddMaterial("glass", {1, 1, 1, 0.5f}, true);
    // Four RGBA pixels. The last has uneven colours and a partial alpha, so a colour conversion or
    // a premultiplied alpha would show in the byte comparison below.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 128};
    int pattern = w.AddTexturedMaterial("bowTieRed", 2, 2, pixels);
    w.AddTriangles(root, {dark, glass, pattern}, glm::vec4(0.2140f, 1, 0, 1));
    ASSERT_TRUE(w.Write(dir.Path() / "colours.glb"));
    auto asset = LoadModelFile(dir.Path() / "colours.glb");
    ASSERT_TRUE(asset);

    const Color d = asset->FindMaterial("dark")->baseColor;
    EXPECT_NEAR(d.r, 0.5f, 0.002f);
    EXPECT_NEAR(d.g, 0.7354f, 0.002f);
    EXPECT_NEAR(d.b, 1.0f, 1e-6f);
    EXPECT_FALSE(asset->FindMaterial("dark")->transparent);
    EXPECT_TRUE(asset->FindMaterial("glass")->transparent);
    // Alpha is coverage, not light, so it stays 0.5; converted like a colour channel it would come
    // out near 0.735.
    EXPECT_FLOAT_EQ(asset->FindMaterial("glass")->baseColor.a, 0.5f);

    auto texture = asset->FindMaterial("bowTieRed")->texture;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 2);
    // Texture bytes must arrive unchanged: glTF base colour images already hold display values,
    // unlike the linear factors.
    EXPECT_EQ(texture->rgba, pixels);

    const ModelNode& node = asset->nodes[0];
    ASSERT_EQ(node.primitives.size(), 3u);
    // Vertex colours take the same conversion as material factors: red 0.2140 becomes 0.5, while 0
    // and 1 map to themselves.
    const glm::vec4 vc = node.primitives[0].mesh->vertices[0].color;
    EXPECT_NEAR(vc.r, 0.5f, 0.002f);
    EXPECT_NEAR(vc.g, 1.0f, 1e-6f);
    EXPECT_NEAR(vc.a, 1.0f, 1e-6f);
}

TEST(GltfModel, UnreadableFilesFailWithAReason) {
    TempDir dir;
    {
        // Both streams are temporaries, destroyed at the end of their statements, so the files are
        // flushed and closed before anything tries to load them. The second one just creates a
        // file of zero bytes.
        std::ofstream(dir.Path() / "garbage.glb") << "this is not a model";
        std::ofstream(dir.Path() / "empty.glb");
    }
    for (const char* name : {"missing.glb", "garbage.glb", "empty.glb"}) {
        std::string error;
        EXPECT_EQ(LoadModelFile(dir.Path() / name, &error), nullptr) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_EQ(LoadModel(dir.Path() / name), nullptr) << name;
    }
}

TEST(GltfModel, TheCacheSharesOneAssetAndDropsItWhenNobodyHoldsIt) {
    Critter c;
    Engine e;
    auto first = LoadModel(c.path);
    ASSERT_TRUE(first);
    // The extra "." spells the same file differently. Getting the same pointer shows that the
    // cache does not treat the two spellings as two assets.
    EXPECT_EQ(LoadModel(c.dir.Path() / "." / "critter.glb"), first);
    e.world.UnloadUnusedAssets();
    EXPECT_EQ(LoadModel(c.path), first) << "held: kept";
    // The other loads returned temporaries that are already gone, so this drops the test's last
    // hold on the asset and the next unload may free it.
    first.reset();
    EXPECT_GE(e.world.UnloadUnusedAssets(), 1u);
    auto again = LoadModel(c.path);
    ASSERT_TRUE(again);
    // Checks the contents rather than the pointer, since a newly loaded asset may happen to get
    // the old address. Six is the number of nodes Critter adds.
    EXPECT_EQ(again->nodes.size(), 6u);
}

}  // namespace
}  // namespace quill::platform
