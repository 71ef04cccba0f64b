// The garden's controls: gauges, the select effect, the size and age labels, the growth notice, the back
// button.
#include <gtest/gtest.h>

#include "foundation/my_localized_table.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/notice_ui.h"
#include "garden_ui/size_ui.h"
#include "pet/behaviour/brain.h"
#include "pet/condition/stomach.h"
#include "platform/render/font_atlas.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;

std::unique_ptr<platform::FrameDriver> Garden(
    const TempDir& dir, int64_t age, float lastNotice = 15.0f,
    platform::PlatformKind platform = platform::PlatformKind::Desktop, const std::string& locale = "en") {
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - age);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
        store.SetFloat(PlayerPrefsKeys::sizeOfLastNotice, lastNotice);
        EXPECT_TRUE(store.Save());
    }
    platform::DriverOptions options = testing::GameOptions(dir.Path(), platform);
    options.locale = locale;
    auto game = testing::MakeGame(options);
    EXPECT_TRUE(game->Start("Garden"));
    game->Step(2);
    return game;
}

TEST(GardenControls, TheFeedGaugeFollowsTheStomachOverOneSecond) {
    TempDir dir;
    auto game = Garden(dir, 0);
    FeedBtn* feed = FeedBtn::Inst();
    EXPECT_FLOAT_EQ(feed->fillImage->FillAmount(), Stomach::Inst()->GetStomachNum() / 100.0f);
    Stomach::Inst()->IncreaseStomachNum(100);
    game->StepSeconds(0.5);
    EXPECT_LT(feed->fillImage->FillAmount(), 1.0f);
    game->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(feed->fillImage->FillAmount(), 1.0f);
}

TEST(GardenControls, TheSelectEffectGrowsOneButtonShrinksTheOtherAndCancelRestoresBoth) {
    TempDir dir;
    auto game = Garden(dir, 0);
    BtnCanvas* bar = BtnCanvas::Inst();
    bar->ExecuteSelectBtnEffect(BtnCanvas::ButtonType::Touch);
    EXPECT_FALSE(bar->canvasGroup->interactable);
    game->StepSeconds(0.6);
    EXPECT_NEAR(bar->feedBtn->GetTransform().LocalScale().x, 0.65f, 1e-4f);
    EXPECT_NEAR(bar->touchBtn->GetTransform().LocalScale().x, 1.25f, 1e-4f);
    bar->CancelSelectBtnEffect();
    game->StepSeconds(0.6);
    EXPECT_NEAR(bar->feedBtn->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bar->touchBtn->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(bar->canvasGroup->interactable);
}

TEST(GardenControls, TheSizeLabelShowsStageAndSizeAndHidesFrom110Days) {
    struct Case {
        int64_t age;
        bool shown;
    } cases[] = {{9'503'999, true}, {9'504'000, false}, {0, true}};
    for (const Case& c : cases) {
        TempDir dir;
        auto game = Garden(dir, c.age);
        SizeUI* size = game->GetWorld().Scenes().FindComponent<SizeUI>(true);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->GetObject().ActiveInHierarchy(), c.shown) << c.age;
        if (c.age == 0) {
            EXPECT_EQ(size->sizeText->text, "Baby (15.000cm)");
        }
    }
}

TEST(GardenControls, TheAgeVariableCountsWholeDays) {
    for (auto [age, days] : {std::pair<int64_t, int64_t>{86'399, 0}, {86'400, 1}}) {
        TempDir dir;
        auto game = Garden(dir, age);
        const platform::SmartVariable* v = game->GetWorld().Strings().Global().Find("numberOfDays");
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(std::get<int64_t>(*v), days) << age;
    }
}

TEST(GardenControls, TheGrowthNoticeSlidesInAfterOneAndAHalfSecondsAndSavesTheSize) {
    TempDir dir;
    auto game = Garden(dir, 576 * 20);  // grown 0.02 cm since the birth size
    platform::RectTransform* rect = game->GetWorld().Scenes().FindComponent<NoticeUI>()->rectTransform;
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, NoticeUI::HiddenX);
    game->StepSeconds(1.5);
    game->StepSeconds(0.8);
    EXPECT_NEAR(rect->anchoredPosition.x, -50.0f, 1e-3f);
    platform::SettingsStore store(dir.Path(), TestClockStart);
    EXPECT_NEAR(store.GetFloat(PlayerPrefsKeys::sizeOfLastNotice, 0), 15.02f, 1e-4f);
    game->StepSeconds(10.6);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, NoticeUI::HiddenX);
}

TEST(GardenControls, OnAndroidTheNoticeComesWithTheStartUpReturnToTheForeground) {
    TempDir dir;
    auto game = Garden(dir, 576 * 20, 15.0f, platform::PlatformKind::Android);
    platform::RectTransform* rect = game->GetWorld().Scenes().FindComponent<NoticeUI>()->rectTransform;
    game->StepSeconds(3);
    // Android's start-up return to the foreground starts the notice too.
    EXPECT_NEAR(rect->anchoredPosition.x, -50.0f, 1e-3f);
}

// Shown, the notice's text wraps to two lines that stay inside its label, the label inside the panel's rim
// and the panel on screen, in both languages and for a large growth.
TEST(GardenControls, TheShownGrowthNoticeHoldsItsTwoLinesOnScreen) {
    const platform::FontAtlas font(platform::FontAtlas::DefaultRegularPath(),
                                   platform::FontAtlas::DefaultBoldPath());
    ASSERT_TRUE(font.Loaded());
    for (const char* locale : {"en", "ja"}) {
        SCOPED_TRACE(locale);
        TempDir dir;
        auto game = Garden(dir, 86400 * 60, 15.0f, platform::PlatformKind::Desktop, locale);
        game->StepSeconds(2.5);
        auto& scenes = game->GetWorld().Scenes();
        auto* label = scenes.FindObject("noticeText")->GetComponent<platform::TextLabel>();
        ASSERT_FALSE(label->text.empty());
        const platform::RectTransform* labelRect = label->GetObject().GetComponent<platform::RectTransform>();
        const platform::UiRect text = labelRect->WindowRect();
        const platform::UiRect panel =
            scenes.FindObject("noticeComponent")->GetComponent<platform::RectTransform>()->WindowRect();
        const float px = label->fontSize * (text.max.y - text.min.y) / labelRect->sizeDelta.y;
        float top = 1e9f, bottom = -1e9f, right = -1e9f;
        for (const platform::GlyphQuad& q :
             font.Layout(label->text, px, label->bold, text.min, text.max, label->alignment)) {
            top = std::min(top, q.min.y);
            bottom = std::max(bottom, q.max.y);
            right = std::max(right, q.max.x);
        }
        EXPECT_GE(top, text.min.y);
        EXPECT_LE(bottom, text.max.y);
        EXPECT_LE(right, text.max.x);
        const float rim = 0.02f * static_cast<float>(game->GetWorld().Display().windowWidth);
        EXPECT_GE(text.min.y - panel.min.y, rim);
        EXPECT_GE(panel.max.y - text.max.y, rim);
        EXPECT_LE(panel.max.x, static_cast<float>(game->GetWorld().Display().windowWidth) - 4 * rim);
    }
}

TEST(GardenControls, TheBackButtonWithNoSubscriberOnlyHides) {
    TempDir dir;
    auto game = Garden(dir, 0);
    CommandCanvas* command = CommandCanvas::Inst();
    EXPECT_FALSE(command->backBtn->GetObject().ActiveSelf());
    command->ShowBackBtn();
    EXPECT_TRUE(command->backBtn->GetObject().ActiveSelf());
    command->TapBackBtn();
    EXPECT_FALSE(command->backBtn->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace quill
