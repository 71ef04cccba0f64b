// A garden feature added the way every new one is: its own assembler, a button from the UI layer's builders,
// a reaction to the care events, and one more entry in the garden's feature list; built and torn down.
#include <gtest/gtest.h>

#include <vector>

#include "assembly/garden_layout.h"
#include "assembly/scene_assembly.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/player_camera.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/care_events.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "test_support.h"

namespace quill {
namespace {

// The feature's own folder would hold these two: a component and its assembler.
class StrokeTally : public platform::Component {
public:
    platform::Button* button = nullptr;
    platform::Ref<platform::Image> fill;
    int taps = 0;
    std::vector<CareResult> strokes;

protected:
    void OnFirstRun() override {
        button->onClick.AddListener(*this, [this] { ++taps; });
        GetWorld().Get<CareEvents>().StrokingEnded.Add(*this, [this](const CareResult& r) {
            strokes.push_back(r);
            if (platform::Image* f = fill.Get()) f->SetFillAmount(static_cast<float>(strokes.size()) / 10.0f);
        });
    }
};

void AssembleStrokeTally(SceneAssembly& assembly) {
    UiBuilder ui{assembly.scenes};
    RoundGaugeParts parts = BuildRoundGaugeButton(ui, "StrokeTallyBtn", assembly.Layer("BtnCanvas"), {0, 420},
                                                  "IconHandHeart", UiStyle::Leaf);
    auto* tally = parts.object->AddComponent<StrokeTally>();
    tally->button = parts.button;
    tally->fill = parts.fill;
}

using testing::TempDir;

TEST(AddingAFeature, ItsButtonAndItsStrokeReactionWorkFromItsOwnFolderAndOneListEntry) {
    TempDir dir;
    {
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, testing::TestClockStart);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, testing::TestClockStart);
        ASSERT_TRUE(store.Save());
    }
    // The game's list plus one line.
    std::vector<Feature> features(GardenFeatures().begin(), GardenFeatures().end());
    features.push_back({"StrokeTally", AssembleStrokeTally});
    auto game = std::make_unique<platform::FrameDriver>(
        testing::GameOptions(dir.Path()), [&features](platform::SceneManager& scenes) {
            RegisterGameScenes(scenes);
            RegisterGardenScene(scenes, "GardenWithTally", features, DefaultGardenLayoutPath());
        });
    ASSERT_TRUE(game->Start("GardenWithTally"));
    game->Step(2);

    auto& scenes = game->GetWorld().Scenes();
    StrokeTally* tally = scenes.FindComponent<StrokeTally>();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetObject().Parent(), scenes.FindObject("BtnCanvas"));
    tally->button->Click();
    EXPECT_EQ(tally->taps, 1);

    TouchBtn::Inst()->Tap();
    PlayerCamera* camera = PlayerCamera::Inst();
    for (int i = 0; i < 30 * 10 && camera->cameraMode != CameraMode::touch; ++i) game->Step();
    ASSERT_EQ(camera->cameraMode, CameraMode::touch);
    for (int i = 0; i < 90; ++i) {
        camera->IsTouching = true;
        game->Step();
    }
    camera->IsTouching = false;
    CommandCanvas::Inst()->TapBackBtn();
    game->StepSeconds(5);
    ASSERT_EQ(tally->strokes.size(), 1u);
    EXPECT_TRUE(tally->strokes[0].completed);
    EXPECT_EQ(tally->strokes[0].gained, 30);
    EXPECT_FLOAT_EQ(tally->fill->FillAmount(), 0.1f);

    // Torn down with its scene: the care events outlive it and no longer call it.
    ASSERT_TRUE(scenes.LoadSceneNow("Garden"));
    game->Step(2);
    EXPECT_EQ(scenes.FindComponent<StrokeTally>(), nullptr);
    TouchBtn::Inst()->Tap();
    for (int i = 0; i < 30 * 10 && PlayerCamera::Inst()->cameraMode != CameraMode::touch; ++i) game->Step();
    CommandCanvas::Inst()->TapBackBtn();
    game->StepSeconds(5);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
}

}  // namespace
}  // namespace quill
