// The generated rabbit against what the engine and game expect of it: parts, sides, clips, loops, pose
// chains.
#include <gtest/gtest.h>
#include <cmath>

#include "engine_fixture.h"
#include "generated_models.h"
#include "platform/anim/clip_player.h"
#include "platform/render/gltf_model.h"
#include "platform/scene/object.h"

#include "pet/body/anim_key.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// The game's clip names are the contract the model has to meet.
std::vector<std::string> ClipNames() {
    std::vector<std::string> names;
    for (quill::AnimKey key : quill::AnimKeyNames.Values())
        names.emplace_back(quill::platform::EnumName(key));
    return names;
}

// The resting poses: the first frame of these clips.
const char* RestingClip(std::string_view pose) {
    // Each pose named in the transition table needs a line here, since its result goes straight
    // into FindClip and the fallthrough is null.
    if (pose == "Sitting") return "Sitting_00_Loop";
    if (pose == "Lying") return "Lying_00_Loop";
    if (pose == "Stand") return "Stand_00_Loop";
    if (pose == "StandHind") return "StandHind_00";
    if (pose == "StandAlerted") return "StandAlerted_00";
    if (pose == "Walk") return "Loco_Walk";
    return nullptr;
}

// Loads the generated model afresh for each test. PoseAt lists poses in the order of the asset's
// nodes, which lets Mismatch compare two lists index by index and name the node that differs. Both
// lists must therefore come from this asset.
class RealRabbit : public ::testing::Test {
protected:
    void SetUp() override {
        auto path = GeneratedModelPath("rabbit");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // asset without a null check.
        ASSERT_TRUE(quill::testing::GeneratedModelExists("rabbit"));
        std::string error;
        asset = LoadModel(path, &error);
        ASSERT_TRUE(asset) << error;
    }

    // Every node's local pose in `clip` at `time` (the rest pose where the clip keys nothing).
    std::vector<NodePose> PoseAt(const AnimationClip& clip, float time) const {
        std::vector<NodePose> pose;
        for (const ModelNode& n : asset->nodes) {
            // The rest pose serves twice: as the whole answer for a node the clip has no channels
            // for, and as the fallback handed to Sample.
            NodePose rest{n.translation, n.rotation, n.scale};
            const NodeChannels* c = clip.Find(n.name);
            pose.push_back(c ? c->Sample(time, rest) : rest);
        }
        return pose;
    }

    // The first node (by name) whose pose differs beyond a few millimetres or degrees, or "".
    std::string Mismatch(const std::vector<NodePose>& a, const std::vector<NodePose>& b) const {
        for (size_t i = 0; i < a.size(); ++i) {
            // For unit quaternions the dot product is the cosine of half the angle between them,
            // hence the doubling. The absolute value makes q and -q, which are the same rotation,
            // compare equal, and the min keeps a product rounded above 1 from turning acos into
            // NaN. A dot of about 0.99966 is the 3 degree limit.
            float angle = glm::degrees(
                2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a[i].rotation, b[i].rotation)))));
            if (glm::length(a[i].position - b[i].position) > 0.003f || angle > 3.0f ||
                glm::length(a[i].scale - b[i].scale) > 0.02f) {
                return asset->nodes[i].name;
            }
        }
        return "";
    }

    std::shared_ptr<const ModelAsset> asset;
};

TEST_F(RealRabbit, HasEveryPartTheGameFindsByName) {
    for (const char* name : {"Rabbit",     "Hips",
                             "Body",       "Chest",
                             "Neck",       "Head",
                             "Ear_L",      "Ear_R",
                             "Eye_L",      "Eye_R",
                             "Nose",       "Mouth",
                             "Cheek_L",    "Cheek_R",
                             "FrontLeg_L", "FrontLeg_R",
                             "FrontPaw_L", "FrontPaw_R",
                             "HindLeg_L",  "HindLeg_R",
                             "HindFoot_L", "HindFoot_R",
                             "Tail",       "BowTieAnchor",
                             "RingAnchor", "CameraLookPoint",
                             "FoodPoint"}) {
        // FindNode returns an index, and a negative one means there is no such node.
        EXPECT_GE(asset->FindNode(name), 0) << name;
    }
    // The asset has the names; this part checks that they and the meshes survive being turned into
    // scene objects.
    Engine e;
    Object* root = InstantiateModel(e.Scenes(), *asset);
    EXPECT_EQ(root->Name(), "Rabbit");
    EXPECT_FALSE(root->FindChild("Eye_L")->GetComponentsInChildren<MeshRenderer>().empty());
}

TEST_F(RealRabbit, LeftPartsAreOnTheRabbitsLeft) {
    Engine e;
    Object* root = InstantiateModel(e.Scenes(), *asset);
    const Transform& r = root->GetTransform();
    for (const char* side : {"Ear", "Eye", "Cheek", "FrontPaw", "HindFoot"}) {
        // Signed distance from the root along its right axis: negative is left, positive is right.
        // A missing part gives 0, which fails both strict comparisons below instead of
        // dereferencing null.
        auto across = [&](const std::string& name) {
            Object* o = root->FindChild(name);
            return o ? glm::dot(o->GetTransform().Position() - r.Position(), r.Right()) : 0.0f;
        };
        EXPECT_LT(across(std::string(side) + "_L"), 0.0f) << side;
        EXPECT_GT(across(std::string(side) + "_R"), 0.0f) << side;
    }
    // Facing forward: the nose is ahead of the tail.
    EXPECT_GT(glm::dot(root->FindChild("Nose")->GetTransform().Position() -
                           root->FindChild("Tail")->GetTransform().Position(),
                       r.Forward()),
              0.0f);
}

TEST_F(RealRabbit, HasAClipForEveryStateNameAndLoopsLoop) {
    for (const std::string& name : ClipNames()) {
        auto clip = asset->FindClip(name);
        // A missing clip is recorded and skipped, so one run reports all the missing names.
        if (!clip) {
            ADD_FAILURE() << "no clip " << name;
            continue;
        }
        EXPECT_GT(clip->length, 0.0f) << name;
        EXPECT_EQ(clip->loop, ClipNameLoops(name)) << name;
        // A loop jumps from its last pose back to its first, so the two must match within
        // Mismatch's tolerances. Clips that play once may end elsewhere.
        if (clip->loop) {
            EXPECT_EQ(Mismatch(PoseAt(*clip, 0.0f), PoseAt(*clip, clip->length)), "")
                << name << " loops with a seam";
        }
    }
    // Every expected name was looked up above, so with distinct names an equal count means that
    // the model carries no additional clips.
    EXPECT_EQ(asset->clips.size(), ClipNames().size());
}

TEST_F(RealRabbit, TransitionsLeaveAndEnterTheirRestingPoses) {
    struct Chain {
        const char* clip;
        const char* from;
        const char* to;
    };
    // Each row names a clip, the pose its first frame must match and the pose its last frame must
    // match. Clips that play within a pose, such as Sitting_01, have to return to it, so their two
    // poses are the same.
    const Chain chains[] = {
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
        {"Trans_WalkStart", "Sitting", "Walk"},
        {"Trans_WalkStop", "Walk", "Sitting"},
        {"Trans_TurnL90_OnSpot", "Sitting", "Sitting"},
        {"Trans_TurnR90_OnSpot", "Sitting", "Sitting"},
        {"Add_Look_Up", "Sitting", "Sitting"},
        {"Attack_LegsFront_01", "Sitting", "Sitting"},
        {"Sitting_01", "Sitting", "Sitting"},
        {"Sitting_02", "Sitting", "Sitting"},
        {"Sitting_03_Chewing", "Sitting", "Sitting"},
        {"Sitting_04_Sniffing", "Sitting", "Sitting"},
        {"Sitting_Cleaning", "Sitting", "Sitting"},
        {"Sitting_DiggingL", "Sitting", "Sitting"},
        {"Sitting_DiggingR", "Sitting", "Sitting"},
        {"Sitting_Eating_01", "Sitting", "Sitting"},
        {"Sitting_Scratching", "Sitting", "Sitting"},
        {"Lying_01", "Lying", "Lying"},
        {"Lying_02", "Lying", "Lying"},
        {"Lying_Cleaning", "Lying", "Lying"},
        {"Stand_01", "Stand", "Stand"},
        {"Stand_02", "Stand", "Stand"},
        {"StandAlerted_01", "StandAlerted", "StandAlerted"},
        {"StandAlerted_02", "StandAlerted", "StandAlerted"},
        {"StandAlerted_Checking", "StandAlerted", "StandAlerted"},
        {"StandHind_01", "StandHind", "StandHind"},
    };
    for (const Chain& c : chains) {
        auto clip = asset->FindClip(c.clip);
        // The pose names become clips here; only frame 0 of each is used, so it does not matter
        // that some of them loop and go on moving.
        auto from = asset->FindClip(RestingClip(c.from));
        auto to = asset->FindClip(RestingClip(c.to));
        if (!clip || !from || !to) {
            ADD_FAILURE() << c.clip << ": it or a resting clip is missing";
            continue;
        }
        EXPECT_EQ(Mismatch(PoseAt(*clip, 0.0f), PoseAt(*from, 0.0f)), "")
            << c.clip << " does not start in the " << c.from << " pose";
        // The end is compared with the first frame of the destination's resting clip, so going on
        // from one to the other shows no jump.
        EXPECT_EQ(Mismatch(PoseAt(*clip, clip->length), PoseAt(*to, 0.0f)), "")
            << c.clip << " does not end in the " << c.to << " pose";
    }
}

// Counts the frames from the cross-fade until the normalized time reaches 1 and compares them with
// the clip's length at 30 frames a second.
TEST_F(RealRabbit, APlayedClipFinishesAfterOneClipLengthOfFrames) {
    Engine e;
    Object* root = InstantiateModel(e.Scenes(), *asset);
    ClipPlayer* player = AddClipPlayer(*root, *asset);
    ASSERT_TRUE(player->HasState("Sitting_00_Loop") && player->HasState("Stand_01"));
    player->CrossFade("Sitting_00_Loop", 0.3f);
    // Ten frames are a third of a second, just longer than the 0.3 s fade, so the first fade is
    // over before the next one starts.
    e.Step(10);
    player->CrossFade("Stand_01", 0.3f);
    // Taken before any step, so the fade into the clip counts as part of its play time. The frame
    // cap in the loop below turns a clip that never finishes into a failed upper bound instead of
    // a hang.
    const int64_t start = e.Frame();
    while (player->NormalizedTime() < 1.0 && e.Frame() - start < 100000) e.Step(1);
    const double length = asset->FindClip("Stand_01")->length;
    // A clip that ends between two frames finishes on the later one: 1.01 s is 30.3 frames, so 31.
    // The small subtraction keeps a length that rounds to just above a whole number, such as
    // 60.0000001, from asking for one frame more.
    const auto frames = static_cast<int64_t>(std::ceil(length * 30.0 - 1e-6));
    const int64_t taken = e.Frame() - start;
    EXPECT_GE(taken, frames);
    // One frame of slack is allowed on the late side and none on the early side.
    EXPECT_LE(taken, frames + 1);
}

// The wearables come from the same generator.
void ExpectMaterials(const char* model, const std::vector<const char*>& names) {
    // A failed ASSERT leaves only this helper, not the calling test, and it needs a function that
    // returns void.
    ASSERT_TRUE(quill::testing::GeneratedModelExists(model));
    auto asset = LoadModel(GeneratedModelPath(model));
    ASSERT_TRUE(asset);
    for (const char* name : names) EXPECT_TRUE(asset->FindMaterial(name)) << model << " lacks " << name;
}

TEST(RealWearables, TheBowTieKeepsEveryPatternMaterial) {
    ExpectMaterials("bow_tie", {"bowTieRed", "bowTieBlue", "bowTieBlack", "bowTiePinkDot", "bowTieYellowDot",
                                "bowTiePurpleDot", "bowTieCamouflage", "bowTieRainbow", "bowTieGold"});
}

TEST(RealWearables, TheRingKeepsEveryPatternMaterial) {
    ExpectMaterials("ring", {"ringPink", "ringYellow", "ringBlue", "ringPurple", "ringGreen", "ringRainbow"});
}

}  // namespace
}  // namespace quill::platform
