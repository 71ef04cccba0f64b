// Garden building: the objects shown for the stored level, the show that reveals the next one, the walkable
// area that follows it, and the garden level dialog.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "foundation/player_prefs_keys.h"
#include "garden_ui/garden_camera.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
#include "platform/audio/audio_mixer.h"
#include "platform/nav/nav_surface.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "progression/garden_level.h"
#include "progression/garden_object_controller.h"
#include "progression/level.h"
#include "progression/level_up_btn.h"
#include "test_support.h"

namespace quill {
namespace {

// A garden started from a store that already holds a chosen level and love balance. The members
// are destroyed in reverse order, so the game goes before the directory it runs on.
struct GardenGame {
    testing::TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;

    // The store has a scope of its own: it is saved and closed before the game opens the same
    // directory, so two stores never hold the file at once and the game finds the level on start.
    explicit GardenGame(int level, int love = 0) {
        {
            platform::SettingsStore store(dir.Path(), testing::TestClockStart);
            store.SetInt(PlayerPrefsKeys::level, level);
            store.SetInt(PlayerPrefsKeys::lovePoint, love);
            EXPECT_TRUE(store.Save());
        }
        game = testing::ReturningPlayerGarden(dir, 80, 80);
        game->StepSeconds(1.0);
    }
    GardenObjectController& Controller() { return *GardenObjectController::Inst(); }
    // One flag per entry of the controller's list, in list order, read from the object's own
    // active flag. The index in the result is therefore the object's place in the reveal order.
    std::vector<bool> Shown() {
        std::vector<bool> shown;
        for (const auto& o : Controller().gardenObjects) shown.push_back(o.Get()->GetObject().ActiveSelf());
        return shown;
    }
    // Takes the first enabled surface, so a garden with its surface enabled must be running when
    // this is called.
    platform::NavSurface& Surface() { return *platform::NavSurface::Enabled().front(); }
    bool ShowCameraOn() { return Controller().gardenCamera->gardenCamera->Enabled(); }
    bool PlayerCameraOn() { return PlayerCamera::Inst()->myCamera->Enabled(); }
};

TEST(GardenBuilding, TheStoredLevelShowsThatManyObjectsInOrder) {
    // Level 60 lies past the 55 objects: i < 60 holds for each index, so the whole garden is shown
    // and nothing is read beyond the list. Level 3 shows indexes 0, 1 and 2.
    for (int level : {0, 3, 55, 60}) {
        GardenGame g(level);
        const auto shown = g.Shown();
        ASSERT_EQ(shown.size(), 55u);
        for (int i = 0; i < 55; ++i)
            EXPECT_EQ(shown[static_cast<size_t>(i)], i < level) << "level " << level << ", object " << i;
        EXPECT_FALSE(g.ShowCameraOn());
    }
}

TEST(GardenBuilding, ALevelUpRevealsTheNextObjectHalfASecondInAndTheRewardFollowsTheShow) {
    GardenGame g(3, 100);
    platform::AudioMixer::Get().ClearRecentPlays();
    // The count is taken before the tap, so the later check sees one rebuild caused by the show
    // and not those done while the garden started.
    const int builds = g.Surface().BuildCount();
    // At level 3 the indexes 0 to 2 are shown, so the next object to appear is the one at index 3.
    platform::Object& fourth = g.Controller().gardenObjects[3].Get()->GetObject();
    const glm::vec3 spot = fourth.GetTransform().Position();
    // Without this check the later "not walkable" result would prove nothing, because the spot
    // might never have been walkable.
    ASSERT_TRUE(g.Surface().SamplePosition(spot, 0.05f)) << "walkable before the object stands there";
    LevelUpBtn::Inst()->btn->Click();
    EXPECT_TRUE(g.ShowCameraOn());
    EXPECT_FALSE(g.PlayerCameraOn());
    // At 30 frames a second the half second is 15 frames: still hidden after 14, shown after one
    // more.
    g.game->Step(14);
    EXPECT_FALSE(fourth.ActiveSelf());
    g.game->Step(1);
    EXPECT_TRUE(fourth.ActiveSelf());
    EXPECT_NE(g.Controller().heartEffect.Get(), nullptr);
    int plays = 0;
    // The comparison adds 1 for each matching clip. The list was cleared before the tap, so sounds
    // from the garden's start are not counted.
    for (const auto& p : platform::AudioMixer::Get().RecentPlays()) plays += p.clip == "BuildGarden";
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(g.Surface().BuildCount(), builds + 1) << "the walkable area is rebuilt round the new object";
    EXPECT_FALSE(g.Surface().SamplePosition(spot, 0.05f)) << "the rabbit walks round it";
    // 15 frames have passed since the tap, so this makes 164. The show lasts 5.5 s, or 165 frames,
    // and the next single step is the one that ends it.
    g.game->Step(149);
    EXPECT_TRUE(g.ShowCameraOn());
    EXPECT_EQ(Level::Inst()->itemDialog.Get(), nullptr);
    g.game->Step(1);
    EXPECT_FALSE(g.ShowCameraOn());
    EXPECT_TRUE(g.PlayerCameraOn());
    EXPECT_EQ(g.Controller().heartEffect.Get(), nullptr);
    EXPECT_NE(Level::Inst()->itemDialog.Get(), nullptr) << "the reward dialog opens when the show ends";
}

TEST(GardenBuilding, ALevelUpPastTheLastObjectShowsNothingAndTheRewardComesAtOnce) {
    // The 700 points have to cover the need at level 55, or the tap would not raise the level and
    // the check for 56 would fail.
    GardenGame g(55, 700);
    LevelUpBtn::Inst()->btn->Click();
    EXPECT_FALSE(g.ShowCameraOn());
    // One frame is enough for the dialog here, against 165 in a garden that still has an object to
    // reveal.
    g.game->Step(1);
    EXPECT_NE(Level::Inst()->itemDialog.Get(), nullptr);
    EXPECT_EQ(Level::Inst()->GetCurrentLevel(), 56);
}

TEST(GardenBuilding, ASecondLevelUpDuringAShowWaitsForItsEnd) {
    GardenGame g(3, 100);
    LevelUpBtn::Inst()->btn->Click();
    g.game->Step(30);
    // The first tap took 50 of the 100 points. The button has to be lit again for the second tap
    // to count, so the test stops here if it is not.
    ASSERT_TRUE(LevelUpBtn::Inst()->btn->interactable) << "50 points left: lit again";
    LevelUpBtn::Inst()->btn->Click();
    EXPECT_EQ(Level::Inst()->GetCurrentLevel(), 5);
    // The second level-up goes from 4 to 5, which reveals index 4.
    platform::Object& fifth = g.Controller().gardenObjects[4].Get()->GetObject();
    // The first show ends 165 frames after its tap; the second waits for it, then plays its own 5.5 s.
    g.game->Step(134);
    EXPECT_FALSE(fifth.ActiveSelf()) << "the first show is still on";
    // Frame 165 ends the first show, and the extra frame leaves room for the waiting one to begin.
    g.game->Step(2);
    EXPECT_TRUE(g.Controller().IsShowing()) << "the second show has started";
    EXPECT_TRUE(g.ShowCameraOn());
    // The new object is due 15 frames into its show. 16 frames cover that wherever in the last two
    // frames the show began.
    g.game->Step(16);
    EXPECT_TRUE(fifth.ActiveSelf());
    // With the 16 frames before, this is 181 frames, more than the 165 the second show needs.
    g.game->Step(165);
    EXPECT_FALSE(g.ShowCameraOn());
    EXPECT_TRUE(g.PlayerCameraOn());
}

TEST(GardenBuilding, StoppingTheShowPutsTheCamerasBack) {
    GardenGame g(3, 100);
    LevelUpBtn::Inst()->btn->Click();
    g.game->Step(30);
    // The level-up sequence runs the show; stopping it (a scene change, say) stops the show where it stands.
    Level::Inst()->StopAllRoutines();
    // No frame runs between the stop and these checks, so the cameras must be switched back within
    // the stop itself and not on a later update.
    EXPECT_FALSE(g.ShowCameraOn());
    EXPECT_TRUE(g.PlayerCameraOn());
    // The heart effect is given one frame to disappear, unlike the cameras.
    g.game->Step(1);
    EXPECT_EQ(g.Controller().heartEffect.Get(), nullptr);
}

TEST(GardenLevelDialog, ShowsTheLevelOutOfFiftyFiveAndClosesWithItsButton) {
    GardenGame g(7);
    auto& world = g.game->GetWorld();
    platform::Object* btnObject = world.Scenes().FindObject("GardenLevelBtn");
    ASSERT_NE(btnObject, nullptr);
    btnObject->GetComponent<platform::Button>()->Click();
    g.game->Step(1);
    auto* dialog = world.Scenes().FindComponent<GardenLevelDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog must hang under the page canvas, not merely exist somewhere in the scene.
    EXPECT_TRUE(dialog->GetObject().IsDescendantOf(PageCanvas::Inst()->GetObject()));
    // The stored level 7 reaches the dialog twice, as text and as the slider's value, with the
    // slider's maximum at the 55 garden objects.
    EXPECT_EQ(dialog->levelText->Text(), "Lv 7");
    EXPECT_EQ(dialog->slider->Value(), 7.0f);
    EXPECT_EQ(dialog->slider->maxValue, 55.0f);
    dialog->closeBtn->Click();
    // The search for the dialog comes one frame after the tap, and finding none shows that closing
    // removes it instead of hiding it for reuse.
    g.game->Step(1);
    EXPECT_EQ(world.Scenes().FindComponent<GardenLevelDialog>(), nullptr);
}

}  // namespace
}  // namespace quill
