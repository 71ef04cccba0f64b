// The draw list: canvas and tree order, panel-group alpha, fills, text, the shine band and the caret.
#include "platform/ui/ui_draw_list.h"

#include <gtest/gtest.h>

#include "platform/ui/input_field.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_node.h"
#include "platform/ui/ui_shine.h"
#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Builds draw lists from small widget trees and checks which items come out, in what order, and
// with what colours, pixel rects and clips. A list is a snapshot of the world when it is built, so
// tests change a widget and build again, stepping frames only where time matters. On the default
// window one canvas unit is half a pixel and the canvas centre is at pixel (270, 480).
UiDrawList Build(UiEngine& e) {
    UiDrawList list;
    BuildUiDrawList(e.world, list, nullptr);
    return list;
}

// Images told apart by their red channel.
Image* Tagged(UiEngine& e, Object* parent, int tag) {
    Image* image = e.ImageRect("i" + std::to_string(tag), parent, {0, 0}, {100, 100});
    image->color = {static_cast<float>(tag) / 10.0f, 0, 0, 1};
    return image;
}

// Reads the tags back in draw order, skipping text items. It rounds because a tenth has no exact
// float value, and cutting off the fraction could turn a 7 into a 6.
std::vector<int> Tags(const UiDrawList& list) {
    std::vector<int> tags;
    for (const UiDrawItem& item : list.items) {
        if (item.kind == UiDrawItem::Kind::Image)
            tags.push_back(static_cast<int>(std::lround(item.image.color.r * 10.0f)));
    }
    return tags;
}

TEST(UiDrawList, CanvasesDrawBySortingOrderAndTreesParentFirst) {
    UiEngine e;
    e.canvas->sortingOrder = 5;
    Image* top = Tagged(e, nullptr, 6);
    Tagged(e, &top->GetObject(), 7);
    Object* under = e.Create("UnderCanvas");
    under->AddComponent<Canvas>()->sortingOrder = 1;
    Image* panel = Tagged(e, under, 1);
    Tagged(e, &panel->GetObject(), 2);
    // Two ways to be left out: tag 9 has an inactive object, tag 8 an active object whose image is
    // disabled.
    Tagged(e, &panel->GetObject(), 9)->GetObject().SetActive(false);
    Tagged(e, &panel->GetObject(), 8)->SetEnabled(false);
    Tagged(e, &panel->GetObject(), 3);
    Tagged(e, under, 4);
    // The canvas with order 1 comes before the one with 5, although it was created later. Within a
    // canvas a parent precedes its children and siblings keep their creation order, so 4 waits for
    // the whole tree under 1.
    EXPECT_EQ(Tags(Build(e)), (std::vector<int>{1, 2, 3, 4, 6, 7}));
    // Moving a canvas past another moves its items as one block and leaves their own order alone.
    under->GetComponent<Canvas>()->sortingOrder = 9;
    EXPECT_EQ(Tags(Build(e)), (std::vector<int>{6, 7, 1, 2, 3, 4}));
    e.canvas->SetEnabled(false);
    EXPECT_EQ(Tags(Build(e)), (std::vector<int>{1, 2, 3, 4}));
}

TEST(UiDrawList, PanelGroupAlphasMultiplyDownTheTree) {
    UiEngine e;
    Object* outer = e.Rect("outer", nullptr, {0, 0}, {400, 400});
    outer->AddComponent<PanelGroup>()->alpha = 0.5f;
    Object* inner = e.Rect("inner", outer, {0, 0}, {300, 300});
    inner->AddComponent<PanelGroup>()->SetAlpha(0.5f);
    // On the same object as the inner group, to show that a group fades its own object's image as
    // well as its children.
    Image* image = inner->AddComponent<Image>();
    image->color = Color::White().WithAlpha(0.8f);
    auto* label = e.Rect("label", inner, {0, 0}, {200, 60})->AddComponent<TextLabel>();
    label->text = "Hello";
    Image* beside = e.ImageRect("beside", outer, {0, 0}, {10, 10});
    (void)beside;
    UiDrawList list = Build(e);
    ASSERT_EQ(list.items.size(), 3u);
    // 0.5 x 0.5 x 0.8 for the image with its own alpha, 0.5 x 0.5 for the label, and 0.5 for the
    // image beside them, which is under the outer group only.
    EXPECT_FLOAT_EQ(list.items[0].image.color.a, 0.2f);
    EXPECT_EQ(list.items[1].kind, UiDrawItem::Kind::Text);
    EXPECT_FLOAT_EQ(list.items[1].text.color.a, 0.25f);
    EXPECT_FLOAT_EQ(list.items[2].image.color.a, 0.5f);
}

TEST(UiDrawList, ImagesAndTextsCarryTheirSettingsInWindowPixels) {
    UiEngine e;
    Image* radial = e.ImageRect("timer", nullptr, {-200, 0}, {200, 200});
    radial->fillMethod = FillMethod::Radial360;
    radial->SetFillAmount(0.3f);
    radial->fillClockwise = false;
    Image* bar = e.ImageRect("bar", nullptr, {200, 0}, {300, 40});
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = 1;
    bar->SetFillAmount(1.7f);
    bar->cornerRadius = 20.0f;
    auto* label = e.Rect("title", nullptr, {0, 300}, {600, 100})->AddComponent<TextLabel>();
    label->text = "もも";
    label->fontSize = 48.0f;
    label->bold = true;
    label->alignment = TextAlign::UpperLeft;

    UiDrawList list = Build(e);
    ASSERT_EQ(list.items.size(), 3u);
    const UiImageItem& r = list.items[0].image;
    EXPECT_EQ(r.fill, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(r.fillAmount, 0.3f);
    EXPECT_FALSE(r.clockwise);
    // The centre lies 200 units left, at pixel 170, and 200 units of size are 100 pixels, so the
    // image runs from 120 to 220.
    EXPECT_EQ(r.min, glm::vec2(120, 430));
    EXPECT_EQ(r.max, glm::vec2(220, 530));
    const UiImageItem& b = list.items[1].image;
    EXPECT_EQ(b.fill, FillMethod::Horizontal);
    EXPECT_EQ(b.fillOrigin, 1);
    // The amount set as 1.7 is clamped to a full bar.
    EXPECT_FLOAT_EQ(b.fillAmount, 1.0f);
    // Lengths such as the corner radius and the font size are scaled to pixels along with the
    // rect.
    EXPECT_FLOAT_EQ(b.cornerRadius, 10.0f);
    const UiTextItem& t = list.items[2].text;
    EXPECT_EQ(t.text, "もも");
    EXPECT_FLOAT_EQ(t.fontSize, 24.0f);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.align, TextAlign::UpperLeft);
    // 300 units up is 150 pixels up, so the centre is at y 330 and the 50-pixel height runs from
    // 305 to 355.
    EXPECT_EQ(t.min, glm::vec2(120, 305));
    EXPECT_EQ(t.max, glm::vec2(420, 355));
}

TEST(UiDrawList, TurnedWidgetsKeepTheirSizeAndCarryTheTurn) {
    UiEngine e;
    Image* card = e.ImageRect("card", nullptr, {0, 0}, {200, 100});
    card->GetObject().GetTransform().SetLocalEulerAngles({0, 0, 30});
    UiDrawList list = Build(e);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_NEAR(list.items[0].image.rotation, glm::radians(30.0f), 1e-4f);
    // The item holds the unturned box, 100 x 50 pixels, and the turn separately. The bounds of the
    // turned box would be larger.
    EXPECT_NEAR(list.items[0].image.max.x - list.items[0].image.min.x, 100.0f, 1e-3f);
    EXPECT_NEAR(list.items[0].image.max.y - list.items[0].image.min.y, 50.0f, 1e-3f);
}

TEST(UiDrawList, ScrollViewsClipTheirContent) {
    UiEngine e;
    Object* view = &e.ImageRect("view", nullptr, {0, 0}, {400, 200})->GetObject();
    view->AddComponent<ScrollView>()->content = e.Rect("content", view, {0, 0}, {1200, 200});
    e.ImageRect("item", view->FindChild("content"), {0, 0}, {100, 100});
    UiDrawList list = Build(e);
    ASSERT_EQ(list.items.size(), 2u);
    // The view's own image is not clipped by the view; only what lies beneath it is.
    EXPECT_EQ(list.items[0].image.clip,
              glm::vec4(-UiNode::NoClip, -UiNode::NoClip, UiNode::NoClip, UiNode::NoClip));
    // The view's rect in pixels as left, top, right, bottom: 400 x 200 units about (270, 480).
    EXPECT_EQ(list.items[1].image.clip, glm::vec4(170, 430, 370, 530));
}

TEST(UiDrawList, AShineBandSweepsAcrossItsImageThenRests) {
    UiEngine e;
    Image* button = e.ImageRect("PlayBtn", nullptr, {0, 0}, {400, 200});
    auto* shine = button->GetObject().AddComponent<UiShine>();
    shine->duration = 1.0f;
    shine->interval = 1.0f;
    // Lower than any real position, so the first frame passes the check that the band moves right.
    float lastX = -1e9f;
    // The sweep must still run at the 29th step, be over by the 34th and have started again by the
    // 64th. At 30 steps a second these are 0.97, 1.13 and 2.13 seconds, against one second of
    // sweep and one of rest.
    for (int frame = 0; frame < 29; ++frame) {
        e.Step();
        UiDrawList list = Build(e);
        ASSERT_EQ(list.items.size(), 2u) << "frame " << frame;
        const UiImageItem& band = list.items[1].image;
        EXPECT_NE(band.sprite, nullptr);
        // The band is clipped to its image, so it can slide in and out at the sides without
        // showing beyond the button.
        EXPECT_EQ(band.clip, glm::vec4(170, 430, 370, 530));
        EXPECT_FLOAT_EQ(band.min.y, 430.0f);
        EXPECT_GT(band.min.x, lastX);
        lastX = band.min.x;
    }
    e.Step(5);
    EXPECT_EQ(Build(e).items.size(), 1u);  // resting
    e.Step(30);
    EXPECT_EQ(Build(e).items.size(), 2u);  // the next sweep
    // Takes effect in the next list without a step, even in the middle of a sweep.
    shine->playing = false;
    EXPECT_EQ(Build(e).items.size(), 1u);
}

// A gauge ring's shine keeps to the ring: it carries the ring's picture as its mask and the ring's fill, so
// neither the square around the ring nor its unfilled part lights up.
TEST(UiDrawList, AShineIsShapedByItsImagesPictureAndFill) {
    UiEngine e;
    Image* ring = e.ImageRect("FeedGauge", nullptr, {0, 0}, {200, 200});
    ring->sprite = Sprite::FromTexture(Texture::Solid(64, 64, 255, 255, 255, 255));
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 0;
    ring->fillClockwise = false;
    auto* shine = ring->GetObject().AddComponent<UiShine>();
    // The three cases take one step each from the same shine, so they all fall early in its first
    // sweep.
    shine->duration = 1.0f;
    struct Case {
        float fill;
        bool banded;
    };
    for (const Case& c : {Case{0.6f, true}, Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.fill);
        ring->fillAmount = c.fill;
        e.Step();
        UiDrawList list = Build(e);
        // At a fill of 0 nothing of the ring shows and the band is dropped, but the ring's own
        // item stays in the list.
        ASSERT_EQ(list.items.size(), c.banded ? 2u : 1u);
        // Without a band there is no second item to read below.
        if (!c.banded) continue;
        const UiImageItem& host = list.items[0].image;
        const UiImageItem& band = list.items[1].image;
        EXPECT_EQ(band.mask, ring->sprite);
        // The mask covers the ring's whole rect rather than the band's, so the picture stays in
        // place while the band passes over it.
        EXPECT_EQ(band.maskMin, host.min);
        EXPECT_EQ(band.maskMax, host.max);
        EXPECT_EQ(band.fill, FillMethod::Radial360);
        EXPECT_FLOAT_EQ(band.fillAmount, c.fill);
        EXPECT_FALSE(band.clockwise);
    }
}

TEST(UiDrawList, AFocusedFieldShowsABlinkingCaretAfterItsText) {
    UiEngine e;
    Object* box = &e.ImageRect("NameInput", nullptr, {0, 0}, {600, 100})->GetObject();
    auto* field = box->AddComponent<InputField>();
    field->textComponent = e.Rect("text", box, {0, 0}, {560, 80})->AddComponent<TextLabel>();
    // Makes the text start at the label's left edge, pixel 130, which the caret's position is
    // measured against.
    field->textComponent->alignment = TextAlign::MiddleLeft;
    field->SetText("Zoë");
    // The box and the text only, since the field has no focus yet.
    EXPECT_EQ(Build(e).items.size(), 2u);
    field->ActivateInputField();
    e.Step();
    UiDrawList list = Build(e);
    ASSERT_EQ(list.items.size(), 3u);
    // The caret is listed ahead of the text item, although on screen it stands to the right of the
    // letters.
    const UiImageItem& caret = list.items[1].image;
    EXPECT_GT(caret.min.x, 130.0f);  // past the text's start
    EXPECT_LT(caret.max.x, 200.0f);
    // The field keeps its focus throughout; only the blink takes the caret out of the list.
    e.Step(16);  // past one blink phase
    EXPECT_EQ(Build(e).items.size(), 2u);
}

}  // namespace
}  // namespace quill::platform

namespace quill::platform {
namespace {

// An image with slice borders becomes a grid of up to nine items, listed row by row, so index 0 is
// a corner and 4 the middle. Borders keep their size in canvas units and the middle takes what is
// left: 600 - 80 - 80 is 440 units across.
TEST(UiDrawList, ASlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    quill::testing::UiEngine e;
    Image* image = e.ImageRect("panel", nullptr, {0, 0}, {600, 400});
    image->sprite = Sprite::FromTexture(Texture::Solid(192, 192, 255, 255, 255, 255));
    image->sliceBorder = glm::vec4(80.0f);
    UiDrawList list;
    BuildUiDrawList(e.world, list, nullptr);
    ASSERT_EQ(list.items.size(), 9u);
    const float ppu = image->GetObject().GetComponent<RectTransform>()->Geometry()->PixelsPerUnit().x;
    const UiImageItem& corner = list.items.front().image;
    EXPECT_NEAR(corner.max.x - corner.min.x, 80.0f * ppu, 1e-3f);
    ASSERT_TRUE(corner.uv.has_value());
    // The uv holds the left and top edge in x and y and the right and bottom in z and w. A border
    // of 80 of the texture's 192 pixels ends at 80/192, and the middle runs from there to 112/192.
    EXPECT_NEAR(corner.uv->z, 80.0f / 192.0f, 1e-5f);
    const UiImageItem& middle = list.items[4].image;
    EXPECT_NEAR(middle.max.x - middle.min.x, (600.0f - 160.0f) * ppu, 1e-2f);
    EXPECT_NEAR(middle.uv->x, 80.0f / 192.0f, 1e-5f);
    EXPECT_NEAR(middle.uv->z, 112.0f / 192.0f, 1e-5f);
    // Smaller than its borders: the borders shrink together and still meet.
    image->GetObject().GetComponent<RectTransform>()->sizeDelta = {100, 100};
    // Empties the nine items of the first build, so the count below is that of the small panel
    // alone.
    list.Clear();
    BuildUiDrawList(e.world, list, nullptr);
    // Two borders of 80 do not fit into 100 units, so they shrink to 50 each. The strips between
    // them have no width or height left and are omitted, leaving the four corners.
    ASSERT_EQ(list.items.size(), 4u) << "no room left for edges or a middle";
    EXPECT_NEAR(list.items[0].image.max.x, list.items[1].image.min.x, 1e-3f);
}

}  // namespace
}  // namespace quill::platform
