// The garden's controls: gauges, the select effect, the size and age labels, the growth notice, the back
// button.
#include <gtest/gtest.h>

#include "foundation/my_localized_table.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/notice_ui.h"
#include "garden_ui/size_ui.h"
#include "garden_ui/ui_style.h"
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

// Runs the Garden scene with a rabbit of a chosen age and checks what its controls show and when.
// The helper stores a finished opening, a birth that many seconds before the test clock and the
// size last announced, closes that store, then starts the game on the same directory and steps two
// frames. The caller's directory must outlive the returned game. Tests act through the singletons,
// step past an effect and read scales, alphas, texts or positions; the layout tests compare rects
// in window pixels, some with the bounds of the drawn glyphs.
std::unique_ptr<platform::FrameDriver> Garden(
    const TempDir& dir, int64_t age, float lastNotice = 15.0f,
    platform::PlatformKind platform = platform::PlatformKind::Desktop, const std::string& locale = "en",
    const std::string& name = "") {
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        // An empty name writes no row, so the game uses its own default.
        if (!name.empty()) store.SetString(PlayerPrefsKeys::name, name);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - age);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
        store.SetFloat(PlayerPrefsKeys::sizeOfLastNotice, lastNotice);
        // EXPECT, because a function that returns a value cannot hold a fatal assertion.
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
    // The gauge shows the stomach as a share of 100 from the start, without gliding up to it: a
    // stomach of 50 fills half.
    EXPECT_FLOAT_EQ(feed->fillImage->FillAmount(), Stomach::Inst()->GetStomachNum() / 100.0f);
    // Adding 100 aims the gauge at full whatever the stomach was. Halfway through the second it is
    // still on its way; at 1.1 s it has arrived.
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
    // The bar is locked at once, before any frame runs, so a second tap cannot slip in while the
    // buttons are still changing size.
    EXPECT_FALSE(bar->canvasGroup->interactable);
    game->StepSeconds(0.6);
    EXPECT_NEAR(bar->feedBtn->GetTransform().LocalScale().x, 0.65f, 1e-4f);
    EXPECT_NEAR(bar->touchBtn->GetTransform().LocalScale().x, 1.25f, 1e-4f);
    // Cancel brings both buttons back to scale 1, the grown one from 1.25 and the shrunk one from
    // 0.65, and unlocks the bar.
    bar->CancelSelectBtnEffect();
    game->StepSeconds(0.6);
    EXPECT_NEAR(bar->feedBtn->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(bar->touchBtn->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(bar->canvasGroup->interactable);
}

// While its command runs the chosen button stays opaque and glows; the bar still takes no taps, and the
// glow goes when the command ends.
TEST(GardenControls, TheSelectedButtonGlowsOpaqueWhileItsCommandRunsAndTheBarTakesNoTaps) {
    TempDir dir;
    auto game = Garden(dir, 0);
    BtnCanvas* bar = BtnCanvas::Inst();
    FeedBtn* feed = FeedBtn::Inst();
    TouchBtn* touch = TouchBtn::Inst();
    // What reaches the screen is the face's own alpha times the bar's group alpha, so a fade in
    // either one would show here.
    auto drawnAlpha = [&](const platform::Component& gauge) {
        const platform::Image* face = ButtonOf(gauge)->TargetGraphic();
        return face->DrawColor().a * bar->canvasGroup->Alpha();
    };
    ASSERT_NE(feed->glow.Get(), nullptr);
    EXPECT_FALSE(feed->glow->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(touch->glow->GetObject().ActiveInHierarchy());

    touch->Tap();
    game->StepSeconds(1.0);
    // Fatal, since the checks that follow mean something just while the command runs.
    ASSERT_TRUE(Brain::Inst()->IsPlayingCommand());
    EXPECT_FALSE(bar->canvasGroup->interactable);
    EXPECT_FLOAT_EQ(drawnAlpha(*touch), 1.0f);
    // The button not chosen stays opaque as well; its missing glow is what sets it apart.
    EXPECT_FLOAT_EQ(drawnAlpha(*feed), 1.0f);
    EXPECT_TRUE(touch->glow->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(feed->glow->GetObject().ActiveInHierarchy());
    // It breathes, never fading out.
    float least = 1.0f, most = 0.0f;
    // 60 frames are two seconds at thirty a second. The limits start at the wrong ends, 1 and 0,
    // so the first sample can replace both.
    for (int i = 0; i < 60; ++i) {
        game->Step();
        least = std::min(least, touch->glow->DrawColor().a);
        most = std::max(most, touch->glow->DrawColor().a);
    }
    EXPECT_GE(least, 0.45f);
    // The floor alone would pass with a steady glow; the swing of more than 0.2 proves that it
    // moves.
    EXPECT_GT(most - least, 0.2f);
    // A tap on the other button meanwhile starts nothing.
    Command* stroking = Brain::Inst()->SelectedCommand();
    // Clicks the button itself, so the locked bar has to refuse it. The command selected before
    // and after must be the same object.
    ButtonOf(*feed)->Click();
    game->Step();
    EXPECT_EQ(Brain::Inst()->SelectedCommand(), stroking);
    EXPECT_FALSE(feed->glow->GetObject().ActiveInHierarchy());

    bar->CancelSelectBtnEffect();
    // One frame is enough: the glow does not wait for the buttons to finish scaling back.
    game->Step();
    EXPECT_FALSE(touch->glow->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(bar->canvasGroup->interactable);
}

// The glow, the ring and the face (with its track) are centred on their button and the ring has the face's
// rect, on a phone and on a wide window, at rest and while the select effect has scaled the buttons.
TEST(GardenControls, TheGaugeLayersAreConcentricWithTheirButtonsAtAnyWindowSize) {
    TempDir dir;
    auto game = Garden(dir, 0);
    auto& display = game->GetWorld().Display();
    // A tall phone, a wide window, and a size with odd sides, where halves do not fall on whole
    // pixels.
    for (glm::ivec2 window : {glm::ivec2{540, 960}, glm::ivec2{1280, 720}, glm::ivec2{1001, 1333}}) {
        display.windowWidth = window.x;
        display.windowHeight = window.y;
        // At rest comes first, then selected, and the cancel at the end clears the way for the
        // next window.
        for (bool selected : {false, true}) {
            if (selected) BtnCanvas::Inst()->ExecuteSelectBtnEffect(BtnCanvas::ButtonType::Feed);
            // Does three jobs: lets the layout follow the new window size, lets the select effect
            // settle, and lets the previous window's cancel finish before the buttons are measured
            // at rest.
            game->StepSeconds(0.6);
            for (const char* name : {"FeedBtn", "TouchBtn"}) {
                SCOPED_TRACE(::testing::Message() << window.x << "x" << window.y << " " << name << " "
                                                  << (selected ? "selected" : "at rest"));
                platform::Object* button = game->GetWorld().Scenes().FindObject(name);
                const platform::UiRect own = button->GetComponent<platform::RectTransform>()->WindowRect();
                auto rectOf = [&](const char* child) {
                    return button->FindChild(child)->GetComponent<platform::RectTransform>()->WindowRect();
                };
                for (const char* layer : {"glow", "fillImage", "Face"}) {
                    if (!button->FindChild(layer)->ActiveInHierarchy()) continue;  // the glow at rest
                    EXPECT_NEAR(rectOf(layer).Center().x, own.Center().x, 0.01f) << layer;
                    EXPECT_NEAR(rectOf(layer).Center().y, own.Center().y, 0.01f) << layer;
                }
                // Equal centres do not prove equal rects, so the ring's width is compared with the
                // face's too.
                EXPECT_NEAR(rectOf("fillImage").Size().x, rectOf("Face").Size().x, 0.01f);
            }
            if (selected) BtnCanvas::Inst()->CancelSelectBtnEffect();
        }
    }
}

TEST(GardenControls, TheSizeLabelShowsStageAndSizeAndHidesFrom110Days) {
    struct Case {
        int64_t age;
        // 110 days are 110 * 86'400 = 9'504'000 s, so the first age is the last second with a
        // label. The helper's two frames take far less than a second and do not carry it over the
        // limit.
        bool shown;
    } cases[] = {{9'503'999, true}, {9'504'000, false}, {0, true}};
    for (const Case& c : cases) {
        TempDir dir;
        auto game = Garden(dir, c.age);
        // The true argument finds the label even when it is inactive, which the 110-day case
        // needs.
        SizeUI* size = game->GetWorld().Scenes().FindComponent<SizeUI>(true);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->GetObject().ActiveInHierarchy(), c.shown) << c.age;
        if (c.age == 0) {
            EXPECT_EQ(size->sizeText->text, "Baby (15.000cm)");
        }
    }
}

TEST(GardenControls, TheAgeVariableCountsWholeDays) {
    // One second short of a day still counts as 0 days; the full 86'400 s count as 1.
    for (auto [age, days] : {std::pair<int64_t, int64_t>{86'399, 0}, {86'400, 1}}) {
        TempDir dir;
        auto game = Garden(dir, age);
        const platform::SmartVariable* v = game->GetWorld().Strings().Global().Find("numberOfDays");
        ASSERT_NE(v, nullptr);
        // std::get throws if the variable holds another type, so this also pins it to a 64-bit
        // integer.
        EXPECT_EQ(std::get<int64_t>(*v), days) << age;
    }
}

TEST(GardenControls, TheGrowthNoticeSlidesInAfterOneAndAHalfSecondsAndSavesTheSize) {
    TempDir dir;
    auto game = Garden(dir, 576 * 20);  // grown 0.02 cm since the birth size
    platform::RectTransform* rect = game->GetWorld().Scenes().FindComponent<NoticeUI>()->rectTransform;
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, NoticeUI::HiddenX);
    game->StepSeconds(1.5);
    // 1.5 s of waiting and 0.8 s for the slide: by 2.3 s the notice rests at -50.
    game->StepSeconds(0.8);
    EXPECT_NEAR(rect->anchoredPosition.x, -50.0f, 1e-3f);
    // A second store opened while the game still runs, so the size must already be on disk and not
    // wait for Quit.
    platform::SettingsStore store(dir.Path(), TestClockStart);
    // 11'520 s of age at 0.001 cm per 576 s are 20 steps, so 15 + 0.02 = 15.02.
    EXPECT_NEAR(store.GetFloat(PlayerPrefsKeys::sizeOfLastNotice, 0), 15.02f, 1e-4f);
    // By 12.9 s in all the notice has slid back to where it started.
    game->StepSeconds(10.6);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, NoticeUI::HiddenX);
}

TEST(GardenControls, OnAndroidTheNoticeComesWithTheStartUpReturnToTheForeground) {
    TempDir dir;
    auto game = Garden(dir, 576 * 20, 15.0f, platform::PlatformKind::Android);
    platform::RectTransform* rect = game->GetWorld().Scenes().FindComponent<NoticeUI>()->rectTransform;
    // Past the 2.3 s the notice needs on the desktop and before it leaves again.
    game->StepSeconds(3);
    // Android's start-up return to the foreground starts the notice too.
    EXPECT_NEAR(rect->anchoredPosition.x, -50.0f, 1e-3f);
}

// The object and its rect are used unchecked, so the name must exist in the scene or the test
// crashes instead of failing.
platform::UiRect WindowRectOf(platform::SceneManager& scenes, const char* name) {
    return scenes.FindObject(name)->GetComponent<platform::RectTransform>()->WindowRect();
}

// Where a label's glyphs are drawn on the window, as the renderer lays them out.
platform::UiRect InkOf(const platform::FontAtlas& font, const platform::TextLabel& label) {
    const platform::RectTransform* rect = label.GetObject().GetComponent<platform::RectTransform>();
    const platform::UiRect box = rect->WindowRect();
    // Turns the font size from canvas units into window pixels: a size of 40 in a label 100 units
    // high drawn 50 pixels high gives 20. This needs sizeDelta.y to be the label's real height,
    // and not 0.
    const float px = label.fontSize * box.Size().y / rect->sizeDelta.y;
    // Starts inside out so that the first glyph sets both corners. A text without glyphs leaves it
    // so, and bounds checks on it would then pass without proving anything.
    platform::UiRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const platform::GlyphQuad& q :
         font.Layout(label.text, px, label.bold, box.min, box.max, label.alignment)) {
        ink.min = glm::min(ink.min, q.min);
        ink.max = glm::max(ink.max, q.max);
    }
    return ink;
}

// Shown, the notice's text wraps to two lines that stay inside its label, the label inside the panel's rim
// and the panel on screen below the header, in both languages and for a large growth.
TEST(GardenControls, TheShownGrowthNoticeHoldsItsTwoLinesOnScreen) {
    const platform::FontAtlas font(platform::FontAtlas::DefaultRegularPath(),
                                   platform::FontAtlas::DefaultBoldPath());
    ASSERT_TRUE(font.Loaded());
    for (const char* locale : {"en", "ja"}) {
        SCOPED_TRACE(locale);
        TempDir dir;
        // 60 days are 5'184'000 s, or 9'000 steps of 576 s: 9 cm of growth since the last notice
        // at 15 cm.
        auto game = Garden(dir, 86400 * 60, 15.0f, platform::PlatformKind::Desktop, locale);
        game->StepSeconds(2.5);
        auto& scenes = game->GetWorld().Scenes();
        auto* label = scenes.FindObject("noticeText")->GetComponent<platform::TextLabel>();
        // An empty label has no ink and would pass the checks below.
        ASSERT_FALSE(label->text.empty());
        const platform::UiRect text = WindowRectOf(scenes, "noticeText");
        const platform::UiRect panel = WindowRectOf(scenes, "noticeComponent");
        const platform::UiRect ink = InkOf(font, *label);
        EXPECT_GE(ink.min.y, text.min.y);
        EXPECT_LE(ink.max.y, text.max.y);
        EXPECT_LE(ink.max.x, text.max.x);
        // The rim is taken as 2% of the window's width: 10.8 pixels at 540. The panel must then
        // end at least four rims, 43.2 pixels, before the right edge.
        const float rim = 0.02f * static_cast<float>(game->GetWorld().Display().windowWidth);
        EXPECT_GE(text.min.y - panel.min.y, rim);
        EXPECT_GE(panel.max.y - text.max.y, rim);
        EXPECT_LE(panel.max.x, static_cast<float>(game->GetWorld().Display().windowWidth) - 4 * rim);
        // Below the header, whose lower line it once covered.
        EXPECT_GE(panel.min.y, WindowRectOf(scenes, "HeaderPanel").max.y);
    }
}

// The header's two lines keep clear of the panel's rim and of each other: long wide names, accents over
// the capitals, both languages, from the first day to the last one the size shows.
TEST(GardenControls, TheHeadersTwoLinesKeepClearOfThePanelsRim) {
    const platform::FontAtlas font(platform::FontAtlas::DefaultRegularPath(),
                                   platform::FontAtlas::DefaultBoldPath());
    ASSERT_TRUE(font.Loaded());
    for (const char* locale : {"en", "ja"}) {
        // The full-width letters test the width, the accented capitals the top of the line, and
        // the tails of gjpqy the bottom.
        for (const char* name : {"ＷＷＷＷＷＷＷＷＷＷ", "Zoë", "ÉÅÇgjpqy"}) {
            // The birth day and the last second at which the size label is still shown; a second
            // later the lower line would lack it.
            for (int64_t age : {int64_t{0}, int64_t{9'503'999}}) {
                SCOPED_TRACE(::testing::Message() << locale << " " << name << " " << age);
                TempDir dir;
                auto game = Garden(dir, age, 15.0f, platform::PlatformKind::Desktop, locale, name);
                auto& scenes = game->GetWorld().Scenes();
                auto ink = [&](const char* object) {
                    return InkOf(font, *scenes.FindObject(object)->GetComponent<platform::TextLabel>());
                };
                const platform::UiRect level = ink("levelText"), size = ink("SizeUI"), days = ink("BirthUI");
                const platform::UiRect panel = WindowRectOf(scenes, "HeaderPanel");
                // Window pixels per canvas unit, from the panel's drawn height over its height in
                // canvas units. Inset and clearance are multiplied by it, so the limits hold at
                // whatever size the window has.
                const float scale =
                    panel.Size().y /
                    scenes.FindObject("HeaderPanel")->GetComponent<platform::RectTransform>()->sizeDelta.y;
                // The cream face lies this far inside the picture's rect.
                const float inset = UiStyle::PanelFaceInset * scale;
                const platform::UiRect face{panel.min + inset, panel.max - inset};
                // Room kept between the text and the rim, and between the lines, in canvas units.
                const float clear = 24.0f * scale;
                // Size and age stand side by side on the lower line, so its top is the higher of
                // the two and its bottom the lower.
                const float lowerTop = std::min(size.min.y, days.min.y);
                const float lowerBottom = std::max(size.max.y, days.max.y);
                // First the vertical gaps: face to name, lower line to face, and name to lower
                // line.
                EXPECT_GE(level.min.y - face.min.y, clear);
                EXPECT_GE(face.max.y - lowerBottom, clear);
                EXPECT_GE(lowerTop - level.max.y, clear);
                // Then the horizontal ones. The size stands left of the age, so the gap between
                // them runs from the size's right edge to the age's left.
                EXPECT_GE(level.min.x - face.min.x, clear);
                EXPECT_GE(face.max.x - level.max.x, clear);
                EXPECT_GE(size.min.x - face.min.x, clear);
                EXPECT_GE(days.min.x - size.max.x, clear);
                EXPECT_GE(face.max.x - days.max.x, clear);
            }
        }
    }
}

TEST(GardenControls, TheBackButtonWithNoSubscriberOnlyHides) {
    TempDir dir;
    auto game = Garden(dir, 0);
    CommandCanvas* command = CommandCanvas::Inst();
    EXPECT_FALSE(command->backBtn->GetObject().ActiveSelf());
    command->ShowBackBtn();
    EXPECT_TRUE(command->backBtn->GetObject().ActiveSelf());
    // Nothing has subscribed to the button, so the tap must cope with having no one to call and
    // still hide it.
    command->TapBackBtn();
    EXPECT_FALSE(command->backBtn->GetObject().ActiveSelf());
}

}  // namespace
}  // namespace quill
