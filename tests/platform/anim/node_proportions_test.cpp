// Node proportions through the frame loop: blended factors on top of clip poses, never compounding.
#include "platform/anim/node_proportions.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene/object.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// The engine is declared first because members are built in declaration order and the initialisers
// below call it. The ear hangs below the head, yet the tests read local scales, so the head's
// factor does not enter the ear's expected values.
struct Model {
    Engine e;
    Object* root = e.Create("Rabbit");
    Object* head = e.Create("Head", e.Create("Neck", root));
    Object* ear = e.Create("Ear_L", head);
    NodeProportions* proportions = nullptr;

    // With a player, a looping clip keys the head's scale at 1.1 (a puffed-up pose); the ear is never keyed.
    explicit Model(bool withPlayer) {
        // A rest scale other than 1 tells a factor applied on top (0.5 * 0.8 = 0.4) from one that
        // overwrites the scale (0.8).
        ear->GetTransform().SetLocalScale(glm::vec3(0.5f));
        if (withPlayer) {
            auto clip = std::make_shared<AnimationClip>("Puff_Loop");
            NodeChannels& c = clip->Channels("Head");
            // Two equal keys hold 1.1 at every point of the loop, so the expected scale does not
            // depend on the frame at which it is read.
            c.scale.times = {0.0f, 1.0f};
            c.scale.values = {glm::vec3(1.1f), glm::vec3(1.1f)};
            clip->RecomputeLength();
            clip->loop = true;
            auto* player = root->AddComponent<ClipPlayer>();
            player->AddState("Puff_Loop", clip);
            player->Play("Puff_Loop");
        }
        proportions = root->AddComponent<NodeProportions>();
        // Each entry gives the node, its factor at blend 0 and its factor at blend 1.
        proportions->entries = {{"Head", glm::vec3(1.2f), glm::vec3(1.0f)},
                                {"Ear_L", glm::vec3(0.8f), glm::vec3(1.0f, 1.3f, 1.0f)}};
    }
};

TEST(NodeProportions, ScalesTheNodesByTheBlendedFactorsWithoutBuildingUp) {
    struct Case {
        bool withPlayer;
        float blend;
        float head;     // expected head scale
        glm::vec3 ear;  // expected ear scale
    };
    // Halfway, the head's factor is 1.1, between 1.2 and 1.0, on top of the clip's 1.1. The ear's
    // y factor is 1.05, between 0.8 and 1.3, and 0.5 * 1.05 = 0.525.
    const Case cases[] = {
        {false, 0.0f, 1.2f, glm::vec3(0.4f)},
        {false, 1.0f, 1.0f, glm::vec3(0.5f, 0.65f, 0.5f)},
        {true, 0.0f, 1.1f * 1.2f, glm::vec3(0.4f)},
        {true, 0.5f, 1.1f * 1.1f, glm::vec3(0.45f, 0.525f, 0.45f)},
        {true, 1.0f, 1.1f, glm::vec3(0.5f, 0.65f, 0.5f)},
        {true, 4.0f, 1.1f, glm::vec3(0.5f, 0.65f, 0.5f)},  // clamped
    };
    for (const Case& c : cases) {
        Model m(c.withPlayer);
        m.proportions->SetBlend(c.blend);
        // The checks fall after 1, 2 and 32 frames with the same expected values. A factor left in
        // the scale would already show at the second: 0.5 * 0.8 * 0.8 = 0.32 instead of 0.4.
        for (int frames : {1, 1, 30}) {
            m.e.Step(frames);
            EXPECT_NEAR(m.head->GetTransform().LocalScale().x, c.head, 1e-5f)
                << c.withPlayer << " " << c.blend;
            const glm::vec3 ear = m.ear->GetTransform().LocalScale();
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(ear[k], c.ear[k], 1e-5f) << c.withPlayer << " " << c.blend;
        }
    }
}

TEST(NodeProportions, ANewBlendReplacesTheOldFactorAndDisablingGivesTheScaleBack) {
    for (bool withPlayer : {false, true}) {
        Model m(withPlayer);
        // No blend has been set yet, so this also pins the default: blend 0, where 0.5 * 0.8 =
        // 0.4.
        m.e.Step(2);
        EXPECT_NEAR(m.ear->GetTransform().LocalScale().y, 0.4f, 1e-5f);
        m.proportions->SetBlend(1.0f);
        m.e.Step(1);
        EXPECT_NEAR(m.ear->GetTransform().LocalScale().y, 0.65f, 1e-5f) << withPlayer;
        EXPECT_EQ(m.proportions->FactorOf("Ear_L"), glm::vec3(1.0f, 1.3f, 1.0f));
        // A node without an entry reports the neutral factor.
        EXPECT_EQ(m.proportions->FactorOf("Tail"), glm::vec3(1.0f));
        m.proportions->SetEnabled(false);
        m.e.Step(1);
        // The comparison is exact, and no clip keys the ear, so nothing but the component itself
        // can bring its old scale back.
        EXPECT_EQ(m.ear->GetTransform().LocalScale(), glm::vec3(0.5f)) << withPlayer;
    }
}

}  // namespace
}  // namespace quill::platform
