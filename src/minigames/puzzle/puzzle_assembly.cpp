// Laying out the puzzle scene in the 1080 x 1920 reference canvas.
#include "minigames/puzzle/puzzle_assembly.h"

#include <string>

#include <fmt/format.h>

#include "assembly/scene_assembly.h"
#include "audio/audio_assembly.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "minigames/puzzle/clear_particle.h"
#include "minigames/puzzle/drag_and_drop.h"
#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/piece_board.h"
#include "minigames/puzzle/piece_drag_guide.h"
#include "minigames/puzzle/puzzle_geometry.h"
#include "minigames/puzzle/puzzle_manager.h"
#include "minigames/puzzle/puzzle_pictures.h"
#include "minigames/puzzle/scroll_controller.h"
#include "pet/body/player_vibration.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_label.h"

namespace quill {
namespace {

namespace geo = puzzle_geometry;
using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::SceneManager;

// The template list holds one more entry than there are pictures: the last template is never shown (the
// start turns its id into 0), so it repeats the first picture rather than carrying one of its own.
constexpr int TemplateCount = geo::PictureCount + 1;

constexpr float BoardCentreY = 250.0f;  // from the screen's centre
constexpr float StripCentreY = 390.0f;  // from the bottom
constexpr float StripHeight = geo::PiecePictureSize + 40.0f;
constexpr float SlotSpacing = 8.0f;

std::shared_ptr<platform::Sprite> Sprite(SceneManager& scenes, const std::string& path) {
    return scenes.GetWorld().GetResources().LoadSprite("Images/" + path);
}

Image* Panel(UiBuilder& ui, Object* o) {
    return ui.Sliced(o, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, UiStyle::RadiusLarge);
}

// Pieces without a picture alternate two tones, so a board built without the generator still reads.
Color FallbackPieceColor(int index) {
    return (index / geo::Columns + index % geo::Columns) % 2 == 0 ? UiStyle::Leaf : UiStyle::Sky;
}

// What the manager keeps alive from the scene's build to its start: the shown puzzle's pictures, decoded.
std::vector<std::shared_ptr<platform::Sprite>> Preload(SceneManager& scenes, int pictureId) {
    PuzzlePictures pictures = PuzzlePictures::Load(scenes.GetWorld().GetResources(), pictureId);
    std::vector<std::shared_ptr<platform::Sprite>> held;
    if (pictures.preview) held.push_back(pictures.preview);
    for (auto& piece : pictures.pieces) held.push_back(piece.sprite);
    return held;
}

}  // namespace

platform::Template PuzzleContentTemplate(SceneManager& scenes, int pictureId) {
    return {fmt::format("PuzzleContent_{}", pictureId), [&scenes, pictureId](Object& root) {
                UiBuilder ui{scenes};
                const PuzzlePictures pictures =
                    PuzzlePictures::Load(scenes.GetWorld().GetResources(), pictureId);
                auto* rect = root.AddComponent<RectTransform>();
                rect->sizeDelta = glm::vec2(static_cast<float>(geo::BoardSize));
                auto* content = root.AddComponent<PuzzleContent>();
                const float frame = geo::BoardSize + 2.0f * UiStyle::PanelPadding;
                Object* panel = ui.Node("Frame", &root, {0.5f, 0.5f}, {0, -4}, {frame, frame + 8.0f});
                Panel(ui, panel)->raycastTarget = false;
                Object* preview = ui.Node("Preview", &root, {0.5f, 0.5f}, {0, 0},
                                          glm::vec2(static_cast<float>(geo::BoardSize)));
                auto* faint = preview->AddComponent<Image>();
                faint->sprite = pictures.preview;
                faint->color = pictures.preview ? Color::White().WithAlpha(0.22f) : UiStyle::CreamShade;
                faint->cornerRadius = pictures.preview ? 0.0f : UiStyle::RadiusSmall;
                faint->raycastTarget = false;
                Object* boardObject = ui.Node("pieceBoard", &root, {0.5f, 0.5f}, {0, 0},
                                              glm::vec2(static_cast<float>(geo::BoardSize)));
                auto* board = boardObject->AddComponent<PieceBoard>();
                content->pieceBoard = board;
                const float cell = static_cast<float>(geo::CellSize);
                for (int i = 0; i < geo::Columns * geo::Rows; ++i) {
                    // The piece is its cell: a clear picture that takes the presses (its pick box), with the
                    // cut picture, tabs and shadow reaching beyond it, drawn over it and taking none. So the
                    // gaps between pieces in the strip still scroll it.
                    Object* piece = ui.Node(fmt::format("piece_{}", i + 1), boardObject, {0.5f, 0.5f}, {0, 0},
                                            {cell, cell});
                    piece->SetTag(Piece::Tag);
                    piece->GetTransform().SetLocalPosition(
                        glm::vec3(geo::CellCentreX(i), geo::CellCentreY(i), 0));
                    piece->AddComponent<Image>()->color = Color::Hex(0xFFFFFF, 0.0f);
                    Object* art = ui.Node("Picture", piece, {0.5f, 0.5f}, {0, 0}, {cell - 6.0f, cell - 6.0f});
                    auto* image = art->AddComponent<Image>();
                    image->raycastTarget = false;
                    if (static_cast<size_t>(i) < pictures.pieces.size()) {
                        const PuzzlePictures::PiecePicture& cut = pictures.pieces[static_cast<size_t>(i)];
                        image->sprite = cut.sprite;
                        auto* r = art->GetComponent<RectTransform>();
                        r->sizeDelta = cut.size;
                        r->anchoredPosition = cut.offset;
                    } else {
                        // A plain stand-in covers its cell only.
                        image->color = FallbackPieceColor(i);
                        image->cornerRadius = UiStyle::RadiusSmall;
                    }
                    piece->AddComponent<Piece>();
                }
            }};
}

void AssemblePuzzle(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    UiBuilder ui{scenes};
    BuildMusicPlayer(scenes);
    scenes.CreateObject("PlayerVibration")->AddComponent<PlayerVibration>();

    Object* canvasObject = ui.CanvasRoot("PuzzleCanvas", 0);
    Object* background = ui.Node("Background", canvasObject, {0.5f, 0.5f}, {0, 0}, {0, 0});
    background->GetComponent<RectTransform>()->Stretch();
    auto* backdrop = background->AddComponent<Image>();
    backdrop->color = UiStyle::CreamShade;
    backdrop->raycastTarget = false;

    // The strip comes before the board in the tree, so a piece dragged up out of it is drawn over it.
    Object* stripPanel = ui.Node("StripPanel", canvasObject, {0.5f, 0.0f}, {0, StripCentreY},
                                 {1040, StripHeight + 2.0f * UiStyle::PanelFaceInset + 16.0f});
    Panel(ui, stripPanel)->raycastTarget = false;
    Object* scrollObject =
        ui.Node("scrollRect", canvasObject, {0.5f, 0.0f}, {0, StripCentreY}, {960, StripHeight});
    auto* scroll = scrollObject->AddComponent<platform::ScrollView>();
    auto* hitArea = scrollObject->AddComponent<Image>();
    hitArea->color = Color::Hex(0xFFFFFF, 0.0f);  // takes the strip's drags between the pieces
    Object* row = ui.Node("ScrollController", scrollObject, {0.0f, 0.5f}, {0, 0}, {0, StripHeight});
    row->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    auto* layout = row->AddComponent<platform::HorizontalLayout>();
    layout->spacing = SlotSpacing;
    layout->padding = {12.0f, 12.0f, 0.0f, 0.0f};
    layout->childAlignment = platform::UiAlignment::MiddleLeft;
    layout->fitWidthToChildren = true;
    const float slot = static_cast<float>(geo::PiecePictureSize) - 40.0f;
    for (int i = 0; i < PieceWrapCount; ++i) {
        Object* wrap = ui.Node("PieceWrap", row, {0.0f, 1.0f}, {0, 0}, {slot, StripHeight});
        wrap->AddComponent<PieceWrap>();
    }
    scroll->content = row;
    auto* strip = row->AddComponent<ScrollController>();

    Object* panel = ui.Node("puzzlePanel", canvasObject, {0.5f, 0.5f}, {0, BoardCentreY},
                            glm::vec2(static_cast<float>(geo::BoardSize)));

    Object* progressObject = ui.Node("ProgressPanel", canvasObject, {0.5f, 0.5f},
                                     {0, BoardCentreY - geo::BoardSize * 0.5f - 110.0f}, {320, 120});
    Panel(ui, progressObject)->raycastTarget = false;
    Object* textObject = ui.Node("peaceProgressText", progressObject, {0.5f, 0.5f}, {0, 4}, {280, 80});
    platform::TextLabel* label =
        ui.Label(textObject, UiStyle::TextHeader, UiStyle::Cocoa, platform::TextAlign::MiddleCenter, true);

    Object* particleObject = ui.Node("particle", canvasObject, {0.5f, 0.5f}, {0, BoardCentreY}, {0, 0});
    auto* particle = particleObject->AddComponent<ClearParticle>();
    for (const char* name : {"StarIcon", "HeartIcon", "Sparkle"}) {
        if (auto sprite = Sprite(scenes, name)) particle->sprites.push_back(sprite);
    }

    platform::Button* close = BuildRoundIconButton(ui, "closeBtn", canvasObject, {0.0f, 1.0f}, {110, -110},
                                                   144, "IconBack", UiStyle::Coral);
    close->targetGraphic = close->GetObject().GetComponent<Image>();

    // Scripts solve puzzles through it (drag-piece N S); it asks the live scene, so one serves every visit.
    platform::World& world = scenes.GetWorld();
    if (!world.TryGet<platform::ScriptDragGuide>()) {
        world.Set<platform::ScriptDragGuide>(std::make_unique<PieceDragGuide>());
    }

    Object* dragObject = scenes.CreateObject("DragAndDrop");
    dragObject->AddComponent<DragAndDrop>()->scrollRect = scroll;

    // Built as a template so its fields are set before its creation hook wires the close button.
    scenes.Instantiate(
        {"PuzzleManager", [&, panel, strip, particle, close, label](Object& root) {
             auto* manager = root.AddComponent<PuzzleManager>();
             for (int id = 0; id < TemplateCount; ++id) {
                 manager->puzzleContents.push_back(PuzzleContentTemplate(scenes, id % geo::PictureCount));
             }
             manager->puzzlePanel = panel;
             manager->scrollController = strip;
             manager->particle = particle;
             manager->closeBtn = close;
             manager->peaceProgressText = label;
             const int shown = PuzzleManager::ShownPuzzleId(
                 PlayerPrefs::GetInt(PlayerPrefsKeys::currentPuzzleContentId, 0), TemplateCount);
             manager->preloadedPictures = Preload(scenes, shown % geo::PictureCount);
         }});
}

}  // namespace quill
