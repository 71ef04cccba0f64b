// The clip player through the frame loop: cross-fades, restarts, normalized time, loops and held poses.
#include "platform/anim/clip_player.h"

#include <gtest/gtest.h>
#include <cmath>

#include "engine_fixture.h"
#include "platform/scene/object.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// Turns the forward axis +Z by the node's rotation and reads its heading in the XZ plane. A
// quarter turn carries +Z to +X, and atan2(1, 0) gives 90. Results lie between -180 and 180.
float YawDegrees(const Transform& t) {
    glm::vec3 f = t.LocalRotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// `node` slides along x through the keys; `yaw` optionally turns it.
std::shared_ptr<AnimationClip> Slide(const std::string& name, const std::string& node,
                                     std::vector<float> times, std::vector<float> xs,
                                     std::optional<float> yaw = {}) {
    auto clip = std::make_shared<AnimationClip>(name);
    NodeChannels& c = clip->Channels(node);
    c.translation.times = times;
    // One value is added per x, so `xs` must have as many entries as `times`.
    for (float x : xs) c.translation.values.emplace_back(x, 0.0f, 0.0f);
    if (yaw) {
        // A single key holds the same yaw for the whole clip. Without `yaw` the rotation has no
        // keys, and the node's rest rotation shows.
        c.rotation.times = {times.front()};
        c.rotation.values = {Yaw(*yaw)};
    }
    // The length comes from the key times, so this has to follow the last key added.
    clip->RecomputeLength();
    clip->loop = ClipNameLoops(name);
    return clip;
}

// Members are initialised in the order they are declared, so the engine must stay first: the
// objects below are created through it. A and B sit on separate branches, so a clip moving one
// does not carry the other along.
struct Rig {
    Engine e;
    Object* root = e.Create("Root");
    Object* a = e.Create("A", root);
    Object* b = e.Create("B", e.Create("Mid", root));
    ClipPlayer* player = nullptr;

    Rig() {
        // A rest position away from the origin lets a test tell a return to rest from a reset to
        // zero.
        b->GetTransform().SetLocalPosition({0, 0, 7});
        player = root->AddComponent<ClipPlayer>();
        player->AddState("Rest_Loop", Slide("Rest_Loop", "A", {0, 1}, {0, 0}));
        player->AddState("Far", Slide("Far", "A", {0, 1}, {10, 10}, 90.0f));
        player->AddState("Slide", Slide("Slide", "A", {0, 1}, {0, 3}));
        player->AddState("Slide_Loop", Slide("Slide_Loop", "A", {0, 1}, {0, 3}));
        player->AddState("OnlyB", Slide("OnlyB", "B", {0, 1}, {5, 5}));
        // Keys a node that does not exist in this tree.
        player->AddState("Ghost", Slide("Ghost", "Nobody", {0, 1}, {1, 1}));
    }
    float AX() const { return a->GetTransform().LocalPosition().x; }
};

// Three frames of 1/30 s are half of the 0.2 s fade: x is halfway from 0 to 10, and yaw halfway
// from the rest rotation to 90. The target counts as the current state from the moment the fade
// begins, not from its end.
TEST(ClipPlayer, CrossFadeBlendsFromTheShownPoseOverTheFade) {
    Rig r;
    r.player->Play("Rest_Loop");
    r.e.Step(1);
    ASSERT_TRUE(r.player->CrossFade("Far", 0.2f));
    EXPECT_EQ(r.player->CurrentState(), "Far");
    r.e.Step(3);  // 0.1 s of 0.2 s
    EXPECT_NEAR(r.AX(), 5.0f, 1e-4f);
    EXPECT_NEAR(YawDegrees(r.a->GetTransform()), 45.0f, 1e-2f);
    EXPECT_TRUE(r.player->IsFading());
    r.e.Step(3);
    EXPECT_NEAR(r.AX(), 10.0f, 1e-5f);
    EXPECT_NEAR(YawDegrees(r.a->GetTransform()), 90.0f, 1e-2f);
    EXPECT_FALSE(r.player->IsFading());
}

// The second fade starts at x 5 and yaw 45, so halfway back to rest it shows 2.5 and 22.5.
// Starting from the full Far pose would give 5 and 45 instead.
TEST(ClipPlayer, ACrossFadeMidFadeStartsFromTheBlendShownThen) {
    Rig r;
    r.player->Play("Rest_Loop");
    r.e.Step(1);
    r.player->CrossFade("Far", 0.2f);
    r.e.Step(3);
    ASSERT_NEAR(r.AX(), 5.0f, 1e-4f);
    r.player->CrossFade("Rest_Loop", 0.2f);
    r.e.Step(3);
    EXPECT_NEAR(r.AX(), 2.5f, 1e-4f);
    EXPECT_NEAR(YawDegrees(r.a->GetTransform()), 22.5f, 1e-2f);
}

TEST(ClipPlayer, ADifferentStateStartsOverTheStatePlayingGoesOn) {
    Rig r;
    r.player->Play("Slide");
    r.e.Step(15);
    ASSERT_NEAR(r.player->StateTime(), 0.5, 1e-9);
    // Asking for the state already playing succeeds but neither restarts it nor starts a fade. The
    // next frame is the 16th, and 16/30 s x 3 units per second gives 1.6.
    EXPECT_TRUE(r.player->CrossFade("Slide", 0.3f));
    EXPECT_NEAR(r.player->StateTime(), 0.5, 1e-9);
    EXPECT_FALSE(r.player->IsFading());
    r.e.Step(1);
    EXPECT_NEAR(r.AX(), 1.6f, 1e-4f);

    r.player->CrossFade("Rest_Loop", 0.3f);
    r.e.Step(2);
    // Slide was left only two frames ago and its fade-out is still running, yet coming back starts
    // it from 0 and does not resume the old time.
    r.player->CrossFade("Slide", 0.3f);
    EXPECT_EQ(r.player->StateTime(), 0.0);
    EXPECT_EQ(r.player->NormalizedTime(), 0.0);
}

// After 45 frames the one-second clips are at 1.5. The looping one shows its pose at 0.5 s, x 1.5,
// and the other stays at its last key, x 3. Normalized time is not wrapped or capped for either,
// so it reads 2.5 after 75 frames.
TEST(ClipPlayer, LoopsWrapAndCountOnOthersHoldTheirLastPose) {
    struct Case {
        const char* state;
        float xAtOneAndAHalf;
    };
    for (const Case& c : {Case{"Slide_Loop", 1.5f}, Case{"Slide", 3.0f}}) {
        Rig r;
        r.player->Play(c.state);
        r.e.Step(45);
        EXPECT_NEAR(r.player->NormalizedTime(), 1.5, 1e-6) << c.state;
        EXPECT_NEAR(r.AX(), c.xAtOneAndAHalf, 1e-4f) << c.state;
        r.e.Step(30);
        EXPECT_NEAR(r.player->NormalizedTime(), 2.5, 1e-6) << c.state;
    }
}

// Plays a state the way the game does and notes the frame in which it counts as finished.
class Watcher : public Component {
public:
    // Stays -1 if the wait never ends, which makes the frame difference in the test negative.
    int64_t finishedFrame = -1;
    // The routine outlives the call that starts it, so `state` is taken by value; a reference
    // could dangle once the routine is suspended. The wait relies on CrossFade putting the new
    // state at time 0, since otherwise time left from the previous state could end it early.
    static Routine PlayAndWait(Watcher* self, ClipPlayer* player, std::string state) {
        player->CrossFade(state, 0.3f);
        co_await Wait::Until(*player, [player] { return player->NormalizedTime() >= 1.0; });
        self->finishedFrame = self->GetWorld().Time().frameCount;
    }
};

// The expected count is the length times 30, rounded up: 0.55 s is 16.5 frames, so 17. The 0.3 s
// fade adds nothing, because the new state's time runs during it.
TEST(ClipPlayer, AStateFinishesAfterExactlyOneClipLengthOfFrames) {
    struct Case {
        const char* state;
        float length;
        int64_t frames;  // whole 1/30 s frames that cover the length
    };
    const Case cases[] = {{"Stand_01", 1.0f, 30},
                          {"Short", 0.5f, 15},
                          {"Odd", 0.55f, 17},
                          {"Sitting_00_Loop", 1.0f, 30},
                          {"Long_Loop", 2.4f, 72}};
    for (const Case& c : cases) {
        Rig r;
        r.player->AddState(c.state, Slide(c.state, "A", {0, c.length}, {0, 1}));
        r.player->Play("Rest_Loop");
        r.e.Step(5);
        auto* watcher = r.root->AddComponent<Watcher>();
        const int64_t start = r.e.Frame();
        watcher->StartRoutine(Watcher::PlayAndWait(watcher, r.player, c.state));
        // Five spare frames let a late finish show up as a wrong number of frames and not as no
        // finish at all.
        r.e.Step(static_cast<int>(c.frames) + 5);
        EXPECT_EQ(watcher->finishedFrame - start, c.frames) << c.state;
    }
}

TEST(ClipPlayer, NodesTheStateDoesNotKeyGoBackToRest) {
    Rig r;
    r.player->Play("OnlyB");
    r.e.Step(1);
    EXPECT_EQ(r.b->GetTransform().LocalPosition(), glm::vec3(5, 0, 0));
    r.player->Play("Slide");
    r.e.Step(1);
    // Slide has no keys for B, so B must leave the 5 that OnlyB gave it and return to the position
    // it had before any clip played.
    EXPECT_EQ(r.b->GetTransform().LocalPosition(), glm::vec3(0, 0, 7));
}

TEST(ClipPlayer, UnknownStatesAreRefusedAndChangeNothing) {
    Rig r;
    EXPECT_TRUE(r.player->HasState("Ghost"));
    EXPECT_FALSE(r.player->HasState("Nope"));
    EXPECT_EQ(r.player->CurrentState(), "");
    EXPECT_EQ(r.player->NormalizedTime(), 0.0);
    r.player->Play("Slide");
    r.e.Step(3);
    // The refused call must leave Slide running: its three frames still read 0.1 s.
    EXPECT_FALSE(r.player->CrossFade("Nope", 0.3f));
    EXPECT_EQ(r.player->CurrentState(), "Slide");
    EXPECT_NEAR(r.player->StateTime(), 0.1, 1e-9);
    // A clip for a node that is not there plays without touching anything.
    r.player->Play("Ghost");
    r.e.Step(3);
    EXPECT_EQ(r.player->CurrentState(), "Ghost");
}

// Each row runs 30 frames, one unscaled second, on a one-second clip, so the normalized time
// equals scale times speed. A scale of 0 freezes the clip.
TEST(ClipPlayer, TimeFollowsTheScaledDeltaAndTheSpeed) {
    struct Case {
        double timeScale;
        float speed;
        double normalizedAfterOneSecond;
    };
    for (const Case& c : {Case{0.5, 1.0f, 0.5}, Case{1.0, 2.0f, 2.0}, Case{0.0, 1.0f, 0.0}}) {
        Rig r;
        r.e.world.Time().timeScale = c.timeScale;
        r.player->speed = c.speed;
        r.player->Play("Slide_Loop");
        r.e.Step(30);
        EXPECT_NEAR(r.player->NormalizedTime(), c.normalizedAfterOneSecond, 1e-6)
            << c.timeScale << " " << c.speed;
    }
}

TEST(ClipPlayer, PosesAreComputedOnDemandWithoutFrames) {
    Rig r;
    r.player->Play("Slide");
    r.player->SetStateTime(0.5);
    // Writes the pose at once, with no frame stepped: 0.5 s at 3 units per second puts A at 1.5.
    r.player->Evaluate();
    EXPECT_NEAR(r.AX(), 1.5f, 1e-5f);
    EXPECT_NEAR(r.player->NormalizedTime(), 0.5, 1e-9);
}

TEST(ClipPlayer, ABoundNodeDestroyedOnItsOwnIsLeftAlone) {
    Rig r;
    r.player->Play("OnlyB");
    r.e.Step(1);
    // The player has already bound B, and `r.b` dangles from here on. Switching to Slide later
    // must also cope, as that is when B would have been put back to rest.
    Destroy(r.b);
    r.e.Step(3);  // would write to freed memory under the sanitizer otherwise
    r.player->Play("Slide");
    r.e.Step(3);
    EXPECT_NEAR(r.AX(), 0.3f, 1e-4f);
}

}  // namespace
}  // namespace quill::platform
