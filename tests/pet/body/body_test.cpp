// The rabbit's body in the garden: wearables restored at start, start positions, hiding, haptics, clips, the
// heart effect.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "assembly/garden_layout.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/body/effect_holder.h"
#include "pet/body/my_simple_anim.h"
#include "pet/body/player_vibration.h"
#include "pet/body/wearables.h"
#include "platform/anim/animation_clip.h"
#include "platform/anim/clip_player.h"
#include "platform/device/device_services.h"
#include "platform/device/haptics.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;

// Builds a started Garden from settings written to disk beforehand, then runs two frames so that
// start-up work is done before a test looks. With openingDone false the opening key is left out
// altogether, not stored as 0. Each entry of texts becomes a stored string under its own key.
std::unique_ptr<platform::FrameDriver> Garden(const TempDir& dir, bool openingDone,
                                              const std::map<std::string, std::string>& texts = {}) {
    {
        // The inner scope ends the seeding store's life before MakeGame opens the same directory,
        // so the game reads settings that are already saved.
        platform::SettingsStore store(dir.Path(), TestClockStart);
        if (openingDone) store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        for (const auto& [k, v] : texts) store.SetString(k, v);
        EXPECT_TRUE(store.Save());
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    EXPECT_TRUE(game->Start("Garden"));
    game->Step(2);
    return game;
}

TEST(Body, WithNoStoredBowTieTheBowTieIsHiddenAndNoneIsWritten) {
    TempDir dir;
    auto game = Garden(dir, true);
    Body* body = Body::Inst();
    ASSERT_NE(body->wearingBowTie, nullptr);
    EXPECT_FALSE(body->wearingBowTie->GetObject().ActiveSelf());
    EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::wearingBowTieKey));
    // The fallback "x" differs from the expected value, so a lookup that fell back because the key
    // was missing would fail here.
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingBowTieKey, "x"), "");
}

TEST(Body, AStoredRingIsWornWithItsMaterialAtStart) {
    TempDir dir;
    // The stored text is the item key's name with a capital R, while the material it selects is
    // called "ringGreen". The two names are separate and a change to one does not carry over to
    // the other.
    auto game = Garden(dir, true, {{PlayerPrefsKeys::wearingRingKey, "RingGreen"}});
    Body* body = Body::Inst();
    ASSERT_NE(body->wearingRing, nullptr);
    EXPECT_TRUE(body->wearingRing->GetObject().ActiveSelf());
    ASSERT_NE(body->wearingRing->CurrentMaterial(), nullptr);
    EXPECT_EQ(body->wearingRing->CurrentMaterial()->name, "ringGreen");
    auto renderers = body->wearingRing->GetObject().GetComponentsInChildren<platform::MeshRenderer>(true);
    // Without this check the loop below would pass on an empty list and prove nothing about the
    // ring's look.
    ASSERT_FALSE(renderers.empty());
    // Compares pointers, not names: every mesh renderer under the ring must share the one material
    // that CurrentMaterial reports.
    for (auto* r : renderers) EXPECT_EQ(r->material, body->wearingRing->CurrentMaterial());
}

TEST(Body, BowTieKeysPickTheirPatternAndAnyOtherKeyIsRed) {
    TempDir dir;
    auto game = Garden(dir, true);
    Body* body = Body::Inst();
    // BirdBlue is not a bow tie. It is here to show that a key without a pattern of its own falls
    // back to the red material.
    struct Case {
        Item::ItemKey key;
        const char* material;
    } cases[] = {{Item::ItemKey::BowTieGold, "bowTieGold"},
                 {Item::ItemKey::BowTieCamouflage, "bowTieCamouflage"},
                 {Item::ItemKey::BowTieRed, "bowTieRed"},
                 {Item::ItemKey::BirdBlue, "bowTieRed"}};
    for (const Case& c : cases) {
        body->WearBowTie(c.key);
        EXPECT_EQ(body->wearingBowTie->CurrentMaterial()->name, c.material);
        // The key is stored as it was passed in, even when the material fell back: after BirdBlue
        // the tie looks red but the setting holds BirdBlue's name.
        EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingBowTieKey), platform::EnumName(c.key));
    }
    body->HideBowTie();
    EXPECT_FALSE(body->wearingBowTie->GetObject().ActiveSelf());
}

// Two separate games, each with its own directory, so the returning rabbit's settings cannot leak
// into the new rabbit's run.
TEST(Body, AReturningRabbitAppearsAtAStartPositionAndANewOneIsNotMovedAtCreation) {
    const GardenLayout layout = LoadGardenLayout(DefaultGardenLayoutPath()).layout;
    {
        TempDir dir;
        auto game = Garden(dir, true);
        const glm::vec3 at = Body::Inst()->GetTransform().Position();
        bool onAStart = false;
        // Which start is used is left open: being within 0.05 of any position in the layout is
        // enough.
        for (const glm::vec3& s : layout.startPositions) onAStart = onAStart || glm::distance(at, s) < 0.05f;
        EXPECT_TRUE(onAStart);
    }
    {
        TempDir dir;
        auto game = Garden(dir, false);
        // The new rabbit is held to the first start position and to a much tighter distance, 0.001
        // against 0.05 above.
        EXPECT_LT(glm::distance(Body::Inst()->GetTransform().Position(), layout.startPositions.front()),
                  1e-3f);
    }
}

TEST(Body, HidingDarkensBodyAndEyesAndTheRabbitKeepsActing) {
    TempDir dir;
    auto game = Garden(dir, true);
    Body* body = Body::Inst();
    // Both lists must hold something, or the loops over the renderers below would pass without
    // checking one.
    ASSERT_FALSE(body->skinnedMeshRenderer.empty());
    ASSERT_FALSE(body->eyeMeshRenderer.empty());
    body->Hide();
    for (auto* r : body->skinnedMeshRenderer) EXPECT_FALSE(r->Enabled());
    for (auto* r : body->eyeMeshRenderer) EXPECT_FALSE(r->Enabled());
    // Three seconds are 90 frames. Hiding switches off the renderers and must leave the brain
    // running, so an act is still expected to be playing afterwards.
    game->StepSeconds(3);
    EXPECT_TRUE(Brain::Inst()->IsPlayingAct());
    body->Appear();
    for (auto* r : body->eyeMeshRenderer) EXPECT_TRUE(r->Enabled());
}

TEST(PlayerVibration, TheLoopPlaysTheSoftPresetEveryFrameAndTheOthersOnce) {
    TempDir dir;
    auto game = Garden(dir, true);
    // Puts a fresh haptics service into the world, so the play counts start from zero. The world
    // owns it; the raw pointer kept here is for reading the counts while the game lives.
    auto* haptics = &game->GetWorld().Set<platform::Haptics>(std::make_unique<platform::DesktopHaptics>());
    PlayerVibration* v = PlayerVibration::Inst();
    v->StartVibeLoop();
    game->Step(30);
    v->StopVibeLoop();
    game->Step(10);
    // Thirty frames with the loop on give thirty plays. The ten frames after StopVibeLoop must add
    // none, otherwise the count would reach 40.
    EXPECT_EQ(haptics->PlayCount(platform::HapticPreset::SoftImpact), 30);
    v->PlayTapMushroomVibe();
    v->PlayPuzzleVibe();
    EXPECT_EQ(haptics->PlayCount(platform::HapticPreset::HeavyImpact), 1);
    EXPECT_EQ(haptics->PlayCount(platform::HapticPreset::Success), 1);
}

TEST(MySimpleAnim, FinishingStandOneTakesOneClipLengthAndALoopOneLoop) {
    TempDir dir;
    auto game = Garden(dir, true);
    Brain::Inst()->IsPlayingCommand(true);  // the acts leave the clips to the test
    game->Step(20);
    MySimpleAnim* anim = MySimpleAnim::Inst();
    // Stand_01 comes a second time after the loop clip, which checks that a clip played before
    // starts again from its beginning and takes its full length.
    for (const char* clip : {"Stand_01", "Sitting_00_Loop", "Stand_01"}) {
        anim->CrossFade(clip, MySimpleAnim::DefaultFade);
        int frames = 0;
        // The limit of 1000 frames turns a clip that never finishes into a failed length check
        // instead of an endless test.
        while (!anim->IsFinished() && frames < 1000) {
            game->Step();
            ++frames;
        }
        const double length = anim->_simpleAnimation->CurrentClip()->length;
        // Frames are whole, so the length is rounded up: a clip of 2.01 s is 60.3 frames and needs
        // 61. Taking off 1e-6 first keeps a product like 60.0000001 from becoming 61 through
        // rounding error, and one frame either way is allowed.
        EXPECT_NEAR(frames, std::ceil(length * 30.0 - 1e-6), 1) << clip;
        EXPECT_EQ(anim->CurrentStateName(), clip);
    }
}

// Faded, rose over the lawn turns brown: the hearts keep their full colour and shrink away instead.
TEST(EffectHolder, TheHeartsStayOpaqueAndShrinkAwayThenTheEffectRemovesItself) {
    TempDir dir;
    auto game = Garden(dir, true);
    EffectHolder* effects = EffectHolder::Inst();
    effects->ShowHeart();
    game->Step();
    auto* hearts = effects->particle->GetComponent<platform::ParticleSystem>();
    ASSERT_NE(hearts, nullptr);
    ASSERT_NE(hearts->sprite, nullptr);
    EXPECT_EQ(hearts->sprite->name, "EffectHeart");
    ASSERT_FALSE(hearts->Particles().empty());
    // The effect goes with its object in the frame its last heart dies.
    const platform::Ref<platform::ParticleSystem> effect(hearts);
    float fullSize = 0.0f, lastSize = 0.0f;
    int frames = 0;
    // The Ref turns null once the effect's object is destroyed, which ends the loop. The 300 frame
    // limit stops it if that never happens, and the frame count check then fails.
    for (; effect.Get() && frames < 300; ++frames) {
        for (const auto& heart : effect->Particles()) {
            const platform::Color c = effect->ColorOf(heart);
            EXPECT_FLOAT_EQ(c.a, 1.0f) << heart.age;
            EXPECT_FLOAT_EQ(c.r * c.g * c.b, 1.0f) << "the picture's own colours, untinted";
            fullSize = std::max(fullSize, effect->SizeOf(heart));
            // Overwritten for each heart in each frame, so after the loop it holds the size of the
            // last heart looked at before the effect went.
            lastSize = effect->SizeOf(heart);
        }
        game->Step();
    }
    // 1.4 s at 30 frames a second is 42 frames, with two frames of tolerance.
    EXPECT_NEAR(frames, 1.4 * 30, 2);
    EXPECT_GT(fullSize, 0.04f);
    // The last size must be under a tenth of the largest one seen: with a peak of 0.05, below
    // 0.005. A heart that vanished at full size would fail here.
    EXPECT_LT(lastSize, fullSize * 0.1f);
}

}  // namespace
}  // namespace quill
