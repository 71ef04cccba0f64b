// Laying out the three-match scene: the board in the world under an orthographic camera, the round's
// texts and panels on the 1080 x 1920 reference canvas.
#include "minigames/threematch/threematch_assembly.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "assembly/scene_assembly.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "minigames/threematch/board.h"
#include "minigames/threematch/game_piece.h"
#include "minigames/threematch/guide_panel.h"
#include "minigames/threematch/score_dialog.h"
#include "minigames/threematch/score_dialog_replay_btn.h"
#include "minigames/threematch/score_manager.h"
#include "minigames/threematch/sky_backdrop.h"
#include "minigames/threematch/tile.h"
#include "minigames/threematch/time_observer.h"
#include "minigames/threematch/ui_manager.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/tween/counter_tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

namespace quill {
namespace {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::SceneManager;
using platform::SpriteRenderer;
using platform::TextAlign;
using platform::TextLabel;

// Sorting orders of the world's sprites, back to front.
constexpr int NightOrder = -30, TwilightOrder = -29, DaytimeOrder = -28, FrameOrder = -10, TileOrder = 0,
              PieceOrder = 10;
// A cell is one unit wide, so neighbouring tiles leave a gap of 0.04 through which the frame
// shows.
constexpr float TileSize = 0.96f;
// Smaller than the tile, which leaves a rim of (0.96 - 0.88) / 2 = 0.04 visible around a centred
// piece.
constexpr float PieceSize = 0.88f;
// How far the frame reaches beyond the tiles, and its corner's size; the picture's rim is half a corner.
constexpr float FrameReach = 0.24f;
constexpr float FrameCorner = 0.6f;

// Loads a picture from the Images folder by its bare name. AddSprite accepts a null result and
// paints its fallback colour instead.
std::shared_ptr<platform::Sprite> Picture(SceneManager& scenes, const std::string& name) {
    return scenes.GetWorld().GetResources().LoadSprite("Images/" + name);
}

// Gives the object a renderer that shows something with or without a picture. A sprite is drawn
// under white, which leaves its colours untinted; without one the fallback colour stands in at the
// same size and order, so the layout does not change.
SpriteRenderer* AddSprite(Object& o, std::shared_ptr<platform::Sprite> sprite, glm::vec2 size, int order,
                          Color fallback) {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->color = r->sprite ? Color::White() : fallback;
    r->size = size;
    r->sortingOrder = order;
    return r;
}

// ---- the world: camera, sky, frame, tiles and pieces ----

void BuildCamera(SceneManager& scenes) {
    Object* o = scenes.CreateObject("Main Camera");
    o->SetTag("MainCamera");
    auto* camera = o->AddComponent<platform::Camera>();
    camera->projection = platform::Camera::Projection::Orthographic;
    camera->nearClip = 0.3f;
    camera->farClip = 100.0f;
    camera->backgroundColor = Color::Hex(0x73B9E6);
    // Only a starting place, since the board frames the camera on its first run. At z = -10 the
    // board's plane is 10 units away and the sky backdrop 20, both within the clip range of 0.3 to
    // 100.
    o->GetTransform().SetPosition({3.0f, 6.0f, -10.0f});
}

// The shared sky's canvas would draw over the board: it is kept from drawing, and its images are shown by
// world sprites behind the board instead.
void BuildSky(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    if (Object* skyCanvas = assembly.Layer("SkyBack")) {
        // Only the canvas component is switched off. The object itself is left active, because
        // SkyBackdrop goes on reading the sky's images every frame.
        if (auto* canvas = skyCanvas->GetComponent<platform::Canvas>()) canvas->SetEnabled(false);
    }
    Object* o = scenes.CreateObject("SkyBackdrop");
    auto* backdrop = o->AddComponent<SkyBackdrop>();
    auto layer = [&](const char* name, int order) {
        Object* image = scenes.CreateObject(name, o);
        // Size and colour are starting values: SkyBackdrop sets the size from the camera's view
        // and takes the colour from the sky's images, so this pale blue remains only where there
        // is no image to follow.
        return AddSprite(*image, nullptr, {20.0f, 20.0f}, order, Color::Hex(0x9FD3F0));
    };
    // Night lies at the back and daytime in front, so fading out a nearer layer uncovers the one
    // behind it.
    backdrop->night = layer("Night", NightOrder);
    backdrop->twilight = layer("Twilight", TwilightOrder);
    backdrop->daytime = layer("Daytime", DaytimeOrder);
}

// One ninth of a picture as a sprite of its own (world sprites draw whole textures).
std::shared_ptr<platform::Sprite> Ninth(const platform::Texture& whole, int column, int row) {
    auto part = std::make_shared<platform::Texture>();
    part->name = whole.name + "_" + std::to_string(column) + std::to_string(row);
    // Whole-number thirds. BuildFrame calls this only when both sides divide by three, so no
    // pixels are lost at the right or bottom edge.
    part->width = whole.width / 3;
    part->height = whole.height / 3;
    part->channels = whole.channels;
    const size_t rowBytes = static_cast<size_t>(part->width * part->channels);
    part->rgba.resize(rowBytes * static_cast<size_t>(part->height));
    for (int y = 0; y < part->height; ++y) {
        // Where row y of this part begins in the whole picture, in bytes: the full rows above it
        // plus the pixels to its left, times the channels. In a 96 x 96 picture with 4 channels,
        // column 1, row 2 and y = 0 give (64 * 96 + 32) * 4 = 24704.
        const size_t from = (static_cast<size_t>(row * part->height + y) * static_cast<size_t>(whole.width) +
                             static_cast<size_t>(column * part->width)) *
                            static_cast<size_t>(whole.channels);
        // Copied row by row, because the part's rows lie next to each other here but a whole
        // picture's width apart in the source.
        std::copy_n(whole.rgba.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                    part->rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(y)));
    }
    return platform::Sprite::FromTexture(std::move(part));
}

// The frame behind the tiles as a nine-slice of sprites: corners keep their size, edges stretch.
void BuildFrame(SceneManager& scenes, Object& board, int width, int height) {
    // Read from its file each time: a shared texture loses its pixels once it is on the GPU.
    const std::filesystem::path file =
        scenes.GetWorld().GetResources().Find("Images/MatchBoardFrame", ".png");
    // A missing file gives a null picture, which leads to the plain frame below.
    std::shared_ptr<platform::Texture> picture =
        file.empty() ? nullptr : platform::Texture::LoadFile(file.string());
    // Cutting needs sides that divide by three and pixels still in memory. If either fails, all
    // nine slices are still laid out but drawn in plain CreamShade.
    const bool sliceable =
        picture && picture->width % 3 == 0 && picture->height % 3 == 0 && !picture->rgba.empty();
    Object* frame = scenes.CreateObject("BoardFrame", &board);
    // Cells are centred on whole numbers, so the board begins half a unit before cell 0 and ends
    // half a unit after the last one. For a width of 7 the frame runs from -0.74 to 6.74.
    const glm::vec2 min(-0.5f - FrameReach, -0.5f - FrameReach);
    const glm::vec2 max(static_cast<float>(width) - 0.5f + FrameReach,
                        static_cast<float>(height) - 0.5f + FrameReach);
    // Four cut lines make three spans. For a width of 7 they are -0.74, -0.14, 6.14 and 6.74: the
    // corners stay 0.6 wide and the middle takes the remaining 6.28.
    const float xs[4] = {min.x, min.x + FrameCorner, max.x - FrameCorner, max.x};
    const float ys[4] = {max.y, max.y - FrameCorner, min.y + FrameCorner,
                         min.y};  // top row first, as in the picture
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Object* slice = scenes.CreateObject("Slice", frame);
            // xs rises but ys falls, so the height is the upper line minus the lower one; the
            // other way round it would be negative.
            const glm::vec2 size(xs[i + 1] - xs[i], ys[j] - ys[j + 1]);
            // Each slice is placed by the middle of its span. A z of 0.5 puts it a little further
            // from the camera than the board's own plane.
            slice->GetTransform().SetLocalPosition(
                {(xs[i] + xs[i + 1]) * 0.5f, (ys[j] + ys[j + 1]) * 0.5f, 0.5f});
            // i counts columns from the left and j rows from the top, the order Ninth expects;
            // swapping them would put the corners in the wrong places.
            AddSprite(*slice, sliceable ? Ninth(*picture, i, j) : nullptr, size, FrameOrder,
                      UiStyle::CreamShade);
        }
    }
}

// The picture is loaded once, here, and the builder captures it, so the tiles made from this
// template share one sprite.
platform::Template TileTemplate(SceneManager& scenes) {
    std::shared_ptr<platform::Sprite> sprite = Picture(scenes, "MatchTile");
    return {"Tile", [sprite](Object& root) {
                AddSprite(root, sprite, {TileSize, TileSize}, TileOrder, Color::White());
                auto* collider = root.AddComponent<platform::BoxCollider2D>();
                // A full cell, larger than the 0.96 picture, so there is no dead strip between
                // neighbouring tiles.
                collider->size = {1.0f, 1.0f};
                root.AddComponent<Tile>();
            }};
}

// The picture names are made from the enum's names: Blue loads PieceBlue and PieceBlueMatched.
// Renaming a MatchValue therefore means renaming its two images as well.
platform::Template PieceTemplate(SceneManager& scenes, GamePiece::MatchValue value) {
    const std::string name = "Piece" + std::string(platform::EnumName(value));
    std::shared_ptr<platform::Sprite> face = Picture(scenes, name);
    std::shared_ptr<platform::Sprite> matched = Picture(scenes, name + "Matched");
    return {name, [face, matched, value](Object& root) {
                SpriteRenderer* renderer =
                    AddSprite(root, face, {PieceSize, PieceSize}, PieceOrder, Color::White());
                auto* piece = root.AddComponent<GamePiece>();
                piece->spriteRenderer = renderer;
                piece->matchValue = value;
                piece->matchFace = matched;
            }};
}

void BuildBoard(SceneManager& scenes) {
    Object* o = scenes.CreateObject("Board");
    auto* board = o->AddComponent<Board>();
    board->tileTemplate = TileTemplate(scenes);
    // One template for each named MatchValue, so a new colour needs its enum entry, its name and
    // its pictures but no change here.
    for (GamePiece::MatchValue value : platform::EnumValues<GamePiece::MatchValue>()) {
        board->pieceTemplates.push_back(PieceTemplate(scenes, value));
    }
    // The frame is built once from the board's size at this moment; a width or height set
    // afterwards would not move it.
    BuildFrame(scenes, *o, board->width, board->height);
}

// ---- the canvas ----

// The shared builder's pieces, and the few this screen adds to them.
struct Ui : UiBuilder {
    // An object that fills its parent, where Node places one of a given size at an anchor.
    Object* Stretched(const std::string& name, Object* parent) {
        Object* o = scenes.CreateObject(name, parent);
        o->AddComponent<RectTransform>()->Stretch();
        return o;
    }
    Image* Panel(Object* o) {
        return Sliced(o, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, UiStyle::RadiusLarge);
    }
    // Takes bold before align, the reverse of the shared builder's order, so that callers can
    // leave the alignment at its centred default.
    TextLabel* Label(Object* o, float size, Color color, bool bold,
                     TextAlign align = TextAlign::MiddleCenter) {
        return UiBuilder::Label(o, size, color, align, bold);
    }
    // Stores only the table and the key. The words come from LocalizedText, so the label's own
    // text is not set here.
    TextLabel* Localized(Object* o, const char* key, float size, Color color, bool bold) {
        TextLabel* label = Label(o, size, color, bold);
        auto* text = o->AddComponent<LocalizedText>();
        text->table = "threematch";
        text->key = key;
        return label;
    }
    platform::Button* TextButton(const std::string& name, Object* parent, glm::vec2 anchor,
                                 glm::vec2 position, float width, const char* picture, Color fallback,
                                 const char* key) {
        Object* o = Node(name, parent, anchor, position, {width, 128});
        // The radius of 64 is half the fixed height of 128, which makes the ends fully round. The
        // slices are set for left and right only, so the picture stretches in width alone.
        Image* face = Sliced(o, picture, {UiStyle::ButtonSlice, 0, UiStyle::ButtonSlice, 0}, fallback, 64);
        auto* button = o->AddComponent<platform::Button>();
        // The button tints this graphic, so the pressed colour below acts on the face and not on
        // the text.
        button->targetGraphic = face;
        button->colors.pressedColor = UiStyle::Pressed;
        // 48 units narrower than the button, which keeps the words clear of the round ends.
        Object* text = Node("Text", o, {0.5f, 0.5f}, {0, 4}, {width - 48, 110});
        Localized(text, key, UiStyle::TextButton, UiStyle::TextOnAccent, true);
        return button;
    }
};

// The round's read-out: time on the left, the score on the right, the chain's pops beneath them.
void BuildHud(Ui& ui, Object& canvas) {
    Object* o = ui.Node("UIManager", &canvas, {0.5f, 1.0f}, {0, -250}, {960, 330});
    auto* manager = o->AddComponent<UIManager>();
    ui.Panel(o);
    Object* timeCaption = ui.Node("TimeCaption", o, {0.0f, 1.0f}, {190, -78}, {280, 50});
    ui.Localized(timeCaption, "Time", UiStyle::TextCaption, UiStyle::CocoaSoft, true);
    Object* timer = ui.Node("timerText", o, {0.0f, 1.0f}, {190, -160}, {280, 120});
    manager->timerText = ui.Label(timer, 104, UiStyle::Coral, true);
    // Shows the full round before the clock starts. It is read from TimeObserver, so a change of
    // the round's length shows here too.
    manager->timerText->text = std::to_string(static_cast<int>(TimeObserver::RoundSeconds));
    Object* divider = ui.Node("Divider", o, {0.0f, 0.5f}, {350, 18}, {6, 190});
    ui.Picture(divider, nullptr, UiStyle::Sand, 3)->raycastTarget = false;
    Object* scoreCaption = ui.Node("ScoreCaption", o, {1.0f, 1.0f}, {-290, -78}, {520, 50});
    ui.Localized(scoreCaption, "Score", UiStyle::TextCaption, UiStyle::CocoaSoft, true);
    Object* total = ui.Node("totalScoreText", o, {1.0f, 1.0f}, {-290, -160}, {520, 120});
    manager->totalScoreText = ui.Label(total, 96, UiStyle::Cocoa, true);
    Object* adding = ui.Node("addingScoreText", o, {1.0f, 0.0f}, {-290, 62}, {520, 70});
    manager->addingScoreText = ui.Label(adding, 52, UiStyle::LeafDeep, true);
    Object* combo = ui.Node("comboText", o, {0.0f, 0.0f}, {190, 62}, {300, 70});
    manager->comboText = ui.Label(combo, 52, UiStyle::RoseDeep, true);
    // The read-out is there to be looked at: its labels let taps pass through to what lies
    // beneath.
    for (Object* child : {timer, total, adding, combo})
        child->GetComponent<TextLabel>()->raycastTarget = false;
}

// The result: the score counted up, the bar with its four grade marks, the reward, and the way out.
platform::Template ScoreDialogTemplate(SceneManager& scenes) {
    // This builder does not run while the scene is assembled but when GuidePanel::ShowScoreDialog
    // instantiates the template. It holds the scene manager by reference, so the manager must
    // outlive the template.
    return {
        "ScoreDialog", [&scenes](Object& root) {
            Ui ui{{scenes}};
            root.AddComponent<RectTransform>()->Stretch();
            auto* dim = root.AddComponent<Image>();
            dim->color = UiStyle::Dim;
            auto* dialog = root.AddComponent<ScoreDialog>();
            Object* panel = ui.Node("Panel", &root, {0.5f, 0.5f}, {0, 40}, {920, 1180});
            ui.Panel(panel);
            Object* title = ui.Node("Title", panel, {0.5f, 1.0f}, {0, -120}, {760, 90});
            ui.Localized(title, "Result", UiStyle::TextTitle, UiStyle::Cocoa, true);
            Object* score = ui.Node("scoreText", panel, {0.5f, 1.0f}, {0, -250}, {760, 150});
            dialog->scoreText = ui.Label(score, 128, UiStyle::Coral, true);

            Object* bar = ui.Node("slider", panel, {0.5f, 1.0f}, {0, -400}, {720, 56});
            ui.Sliced(bar, "GaugeBar", {UiStyle::GaugeSlice, 0, UiStyle::GaugeSlice, 0}, UiStyle::Sand, 28);
            Object* fill = ui.Node("Fill", bar, {0.0f, 0.0f}, {0, 0}, {0, 0});
            auto* fillRect = fill->GetComponent<RectTransform>();
            // Replaces the anchors Node set. Both lie at x = 0 and span the bar's height, and the
            // pivot is on the left edge, so the fill begins with no width and grows to the right.
            fillRect->anchorMin = {0.0f, 0.0f};
            fillRect->anchorMax = {0.0f, 1.0f};
            fillRect->pivot = {0.0f, 0.5f};
            Image* fillImage = ui.Sliced(fill, "GaugeBarFill",
                                         {UiStyle::GaugeSlice, 0, UiStyle::GaugeSlice, 0}, UiStyle::Leaf, 28);
            fillImage->raycastTarget = false;
            auto* slider = bar->AddComponent<platform::Slider>();
            slider->fillRect = fill;
            // The bar only displays the score. Its value comes from ScoreDialog, and the player
            // must not be able to drag it.
            slider->interactable = false;
            dialog->slider = slider;
            // Grade marks at 0.3, 0.5, 0.7 and 1.0 of the bar, each with its score under it.
            const std::array<std::pair<float, int>, 4> marks = {{{0.3f, dialog->firstGradeScore},
                                                                 {0.5f, dialog->secondGradeScore},
                                                                 {0.7f, dialog->thirdGradeScore},
                                                                 {1.0f, dialog->finalGradeScore}}};
            // The positions repeat the fractions in CalcSliderValue, so the two must be changed
            // together; otherwise the bar would stop beside the mark it has reached. The scores
            // come from the dialog just created, so the captions follow its grades.
            for (const auto& [at, points] : marks) {
                // The last mark is drawn 14 units inward, since it would otherwise sit right on
                // the bar's end. At 72 high the marks are taller than the bar's 56 and stay
                // visible over the fill.
                Object* mark = ui.Node("Mark", bar, {at, 0.5f}, {at < 1.0f ? 0.0f : -14.0f, 0}, {8, 72});
                ui.Picture(mark, nullptr, UiStyle::CocoaSoft, 4)->raycastTarget = false;
                Object* caption =
                    ui.Node("MarkScore", bar, {at, 0.0f}, {at < 1.0f ? 0.0f : -30.0f, -40}, {180, 44});
                ui.Label(caption, UiStyle::TextCaption, UiStyle::CocoaSoft, true)->text =
                    platform::FormatThousands(points);
            }

            Object* cover = ui.Node("rewardBoxCover", panel, {0.5f, 0.5f}, {0, -70}, {280, 280});
            dialog->rewardBoxCover = ui.Picture(cover, "RewardBox", UiStyle::Coral, 48);
            dialog->rewardBoxCover->raycastTarget = false;
            // Same place and size as the cover, which ScoreDialog hides when it shows this icon.
            // HeartGift is only the first picture; ShowRewardItem puts in the one that was earned.
            Object* icon = ui.Node("rewardItemIcon", panel, {0.5f, 0.5f}, {0, -70}, {280, 280});
            dialog->rewardItemIcon = ui.Picture(icon, "HeartGift", UiStyle::Rose, 48);
            dialog->rewardItemIcon->raycastTarget = false;
            // All four reward pictures are loaded with the dialog, before the grade is known, so
            // the swap at the end of the count has nothing to wait for.
            dialog->puzzlePiece = Picture(scenes, "PieceGift");
            dialog->puzzleThreePieces = Picture(scenes, "ThreePiecesGift");
            dialog->heart = Picture(scenes, "HeartGift");
            dialog->hearts = Picture(scenes, "HeartsGift");

            dialog->cancelBtn = ui.TextButton("cancelBtn", panel, {0.5f, 0.0f}, {0, 125}, 480, "ButtonGreen",
                                              UiStyle::Leaf, "BackToGarden");
            // Over the way back; hidden unless an advert unlocks the next round.
            Object* replay = ui.Node("ScoreDialogReplayBtn", panel, {0.5f, 0.0f}, {0, 270}, {480, 128});
            // The component sits on an outer object and hides that object, which takes the button
            // inside along with it.
            auto* replayBtn = replay->AddComponent<ScoreDialogReplayBtn>();
            replayBtn->playBtn = ui.TextButton("playBtn", replay, {0.5f, 0.5f}, {0, 0}, 480, "Button",
                                               UiStyle::Coral, "PlayAgain");
        }};
}

// The start, the countdown and the finish over the board; its first child dims the screen for the last two.
void BuildGuidePanel(Ui& ui, Object& canvas) {
    SceneManager& scenes = ui.scenes;
    Object* o = ui.Stretched("GuidePanel", &canvas);
    auto* guide = o->AddComponent<GuidePanel>();

    // Must be created before the panel's other children, because GuidePanel::ShowCover switches
    // child 0.
    Object* cover = ui.Stretched("Cover", o);
    Image* dim = ui.Picture(cover, nullptr, UiStyle::Dim, 0);
    dim->raycastTarget = false;
    // Inside the cover, like the finish ribbon, so both stay out of sight until the cover is
    // shown, whatever their own active state.
    Object* countdown = ui.Node("startCountdownText", cover, {0.5f, 0.5f}, {0, -80}, {600, 400});
    guide->startCountdownText = ui.Label(countdown, 300, UiStyle::CreamLight, true);
    Object* finish = ui.Node("finishIconImage", cover, {0.5f, 0.5f}, {0, -80}, {880, 330});
    guide->finishIconImage = ui.Picture(finish, "FinishRibbon", UiStyle::Coral, 48);
    guide->finishIconImage->raycastTarget = false;
    // A child of the ribbon, so the word grows and shrinks with it when ShowFinishMessage scales
    // the icon.
    Object* finishText = ui.Node("FinishText", finish, {0.5f, 0.5f}, {0, 30}, {700, 140});
    ui.Localized(finishText, "Finish", 96, UiStyle::TextOnAccent, true);
    // Hidden here because GuidePanel::Initialize does not touch the cover; it first appears with
    // the countdown.
    cover->SetActive(false);

    // Outside the cover, since the prompt has to be seen while the cover is hidden.
    Object* start = ui.Node("tapToStartImage", o, {0.5f, 0.5f}, {0, -110}, {860, 380});
    guide->tapToStartImage = ui.Panel(start);
    guide->tapToStartImage->raycastTarget = false;
    Object* startText = ui.Node("Title", start, {0.5f, 1.0f}, {0, -120}, {740, 90});
    ui.Localized(startText, "TapToStart", UiStyle::TextTitle, UiStyle::Coral, true);
    Object* hint = ui.Node("Hint", start, {0.5f, 0.0f}, {0, 120}, {720, 130});
    ui.Localized(hint, "TapToStartHint", UiStyle::TextCaption, UiStyle::CocoaSoft, false);

    // The whole screen takes the starting tap.
    Object* startButton = ui.Stretched("tapToStartBtn", o);
    // White at alpha 0: nothing is seen, yet the button has a graphic that spans the whole screen.
    Image* hit = ui.Picture(startButton, nullptr, Color::Hex(0xFFFFFF, 0.0f), 0);
    auto* button = startButton->AddComponent<platform::Button>();
    button->targetGraphic = hit;
    // A white tint leaves the graphic as it is, so a press shows no flash over the screen.
    button->colors.pressedColor = Color::White();
    guide->tapToStartBtn = button;
    guide->scoreDialogTemplate = ScoreDialogTemplate(scenes);
}

}  // namespace

// Builds the scene from the world up to the canvas, and the order matters. GuidePanel's Initialize
// resets ScoreManager and UIManager but skips whichever it cannot find, so both are created before
// the panel. The read-out and the guide panel share one canvas, while the result dialog is only
// stored as a template until the round is over.
void AssembleThreeMatch(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    BuildCamera(scenes);
    scenes.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
    scenes.CreateObject("TimeObserver")->AddComponent<TimeObserver>();
    BuildBoard(scenes);
    // After the board in the tree: its first run follows the board's framing of the camera.
    BuildSky(assembly);

    // The inner braces fill the UiBuilder base with the scene manager; Ui adds functions but no
    // data of its own.
    Ui ui{{scenes}};
    Object* canvas = scenes.CreateObject("ThreeMatchCanvas");
    canvas->AddComponent<platform::Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    BuildHud(ui, *canvas);
    BuildGuidePanel(ui, *canvas);
}

}  // namespace quill
