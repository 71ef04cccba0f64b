// Laying out the collection and music dialogs in the 1080 x 1920 reference canvas, and their buttons.
#include "collection/collection_assembly.h"

#include <string>
#include <vector>

#include "assembly/scene_assembly.h"
#include "audio/music_btn.h"
#include "collection/collection_btn.h"
#include "collection/collection_dialog.h"
#include "collection/collection_tabs.h"
#include "collection/collection_thumbnail.h"
#include "collection/tab_panel.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/enum/enum_names.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::TextAlign;
using K = Item::ItemKey;

// The texts of these screens: titles, tab names and the songs' titles.
constexpr const char* TextTable = "collection";

constexpr glm::vec2 DialogSize{1000, 1600};
// Vertical offsets count down from the dialog's top edge. The tab row is centred at -262 and its
// backgrounds are 190 high, so they end at -357, 23 above the grid's top at -380.
constexpr float TabRowY = -262;
constexpr glm::vec2 TabSize{270, 170};
constexpr float GridTop = -380;
// Has to hold the widest row: four pictures take 4 * 200 + 3 * 28 = 884, two titles 2 * 430 + 28 =
// 888.
constexpr float GridWidth = 890;
// Pictures in a grid of four; music titles in two columns of wide cards.
constexpr glm::vec2 PictureCell{200, 200};
constexpr glm::vec2 TitleCell{430, 118};
constexpr float CellGap = 28;

struct TabSpec {
    const char* label;  // key in the text table
    const char* icon;   // the tab's picture
    const char* panelName;
    std::vector<K> keys;
    bool isMusic;
    // A plain function pointer, so that one list of specs can carry a different panel class for
    // each tab.
    TabPanel* (*addPanel)(Object&);
};

// T must derive from TabPanel: the concrete component is added here and handed back as its base.
template <typename T>
TabPanel* AddPanel(Object& o) {
    return o.AddComponent<T>();
}

// Both ends are included and every integer between them is cast to a key, so a category's keys
// must be contiguous in the enum. A key inserted inside a range joins that tab by itself; a first
// key above the last gives an empty list.
std::vector<K> KeyRange(K first, K last) {
    std::vector<K> keys;
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) keys.push_back(static_cast<K>(k));
    return keys;
}

// One thumbnail, named after its item: the background card with its button, the picture on the first child
// and, for music, the title over it.
void BuildThumbnail(UiBuilder& ui, Object* panel, K key, bool isMusic, glm::vec2 center) {
    const glm::vec2 size = isMusic ? TitleCell : PictureCell;
    Object* o = ui.Node(std::string(platform::EnumName(key)), panel, {0.5f, 1.0f}, center, size);
    ui.Picture(o, nullptr, Color::White(), UiStyle::RadiusMedium);
    auto* button = o->AddComponent<platform::Button>();
    // Locked cards are switched off rather than greyed: the question balloon says it all.
    button->colors.disabledColor = Color::White();
    auto* thumbnail = o->AddComponent<CollectionThumbnail>();
    thumbnail->itemKey = key;
    thumbnail->isMusic = isMusic;
    // Leaves a rim of the card visible: 12 on each side of a 200 picture card, 11 above and below
    // on a 118 high title card.
    const float pictureSide = isMusic ? 96.0f : 176.0f;
    Object* picture = ui.Node("collectionImage", o, {0.5f, 0.5f}, {0, 0}, {pictureSide, pictureSide});
    // The picture must not catch the tap meant for the button on the card beneath it.
    ui.Picture(picture, nullptr, Color::White(), 0)->raycastTarget = false;
    if (isMusic) {
        Object* title = ui.Node("songTitle", o, {0.5f, 0.5f}, {0, 0}, size - glm::vec2(36, 16));
        thumbnail->songTitle = ui.Label(title, 40, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
        auto* text = title->AddComponent<LocalizedText>();
        text->table = TextTable;
        // The enum name is also the key in the text table, so a song without an entry under that
        // name has no title text of its own.
        text->key = std::string(platform::EnumName(key));
    }
}

// The grid under the tabs: its direct children are the thumbnails and nothing else.
Object* BuildPanel(UiBuilder& ui, Object* dialog, const TabSpec& spec) {
    const int columns = spec.isMusic ? 2 : 4;
    const glm::vec2 cell = spec.isMusic ? TitleCell : PictureCell;
    const float rowWidth = columns * cell.x + (columns - 1) * CellGap;
    Object* panel = ui.Node(spec.panelName, dialog, {0.5f, 1.0f}, {0, GridTop}, {GridWidth, 1060});
    // With the pivot on the top edge, GridTop places the panel's top and not its middle, and the
    // thumbnails are laid out downwards from there.
    panel->GetComponent<platform::RectTransform>()->pivot = {0.5f, 1.0f};
    spec.addPanel(*panel);
    for (size_t i = 0; i < spec.keys.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        // Centres are measured from the panel's top middle, filling rows left to right. Picture 5
        // lands in column 1, row 1: x = -442 + 100 + 228 = -114, y = -100 - 228 = -328.
        const glm::vec2 center{-rowWidth * 0.5f + cell.x * 0.5f + column * (cell.x + CellGap),
                               -cell.y * 0.5f - row * (cell.y + CellGap)};
        BuildThumbnail(ui, panel, spec.keys[i], spec.isMusic, center);
    }
    // The panels of a dialog all occupy the same place, so each starts hidden until its tab is
    // chosen.
    panel->SetActive(false);
    return panel;
}

// A tab: its face (the image the selection tints) over the background shown behind the selected one, the
// category's picture and its name.
CollectionTab* BuildTab(UiBuilder& ui, Object* dialog, size_t index, size_t count, const TabSpec& spec) {
    const float spacing = TabSize.x + 20;
    // Centres the row on the dialog: three tabs stand at -290, 0 and 290, two at -145 and 145.
    const float x = (static_cast<float>(index) - (static_cast<float>(count) - 1) * 0.5f) * spacing;
    Object* o = ui.Node("tab_" + std::to_string(index), dialog, {0.5f, 1.0f}, {x, TabRowY}, TabSize);
    // Created before the face so that it lies behind it. Being 20 larger each way, it shows as a
    // rim of 10, and its corner radius grows by the same 10 to stay parallel.
    Object* background = ui.Node("tabBackground", o, {0.5f, 0.5f}, {0, 0}, TabSize + glm::vec2(20, 20));
    ui.Picture(background, nullptr, UiStyle::RoseDeep, UiStyle::RadiusMedium + 10)->raycastTarget = false;
    Object* face = ui.Node("image", o, {0.5f, 0.5f}, {0, 0}, TabSize);
    // Unlike the background and the icon, the face keeps its raycast target, so a tap has
    // something to hit.
    platform::Image* image = ui.Picture(face, nullptr, Color::White(), UiStyle::RadiusMedium);
    Object* icon = ui.Node("Icon", o, {0.5f, 0.5f}, {0, 26}, {104, 104});
    ui.Picture(icon, spec.icon, UiStyle::Peach, 52)->raycastTarget = false;
    Object* label = ui.Node("Label", o, {0.5f, 0.0f}, {0, 30}, {TabSize.x - 20, 48});
    ui.Label(label, UiStyle::TextCaption, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
    auto* text = label->AddComponent<LocalizedText>();
    text->table = TextTable;
    text->key = spec.label;
    auto* toggle = o->AddComponent<platform::Toggle>();
    // The toggle and CollectionTab both work on this one image, so a change to its colour handling
    // concerns both.
    toggle->targetGraphic = image;
    auto* tab = o->AddComponent<CollectionTab>();
    tab->image = image;
    tab->tabBackground = background;
    return tab;
}

// Shared by both dialogs; only the title key and the tab specs differ. The dimmer is built first
// so that it lies behind the dialog box.
void BuildDialog(platform::SceneManager& scenes, Object& root, const char* title,
                 const std::vector<TabSpec>& specs) {
    UiBuilder ui{scenes};
    BuildDimmer(ui, root);
    Object* dialog = ui.Node("dialog", &root, {0.5f, 0.5f}, {0, 0}, DialogSize);
    ui.Sliced(dialog, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
    Object* heading = ui.Node("Title", dialog, {0.5f, 1.0f}, {0, -112}, {820, 90});
    ui.Label(heading, UiStyle::TextHeader, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
    auto* headingText = heading->AddComponent<LocalizedText>();
    headingText->table = TextTable;
    headingText->key = title;
    auto* tabs = dialog->AddComponent<CollectionTabs>();
    for (size_t i = 0; i < specs.size(); ++i) {
        // Tab and panel are pushed together, so index i in both lists means the same category.
        tabs->tabs.push_back(BuildTab(ui, dialog, i, specs.size(), specs[i]));
        tabs->panels.push_back(BuildPanel(ui, dialog, specs[i]));
    }
    // CollectionDialog sits on the template's root, whereas CollectionTabs sits on the box inside
    // it.
    root.AddComponent<CollectionDialog>()->closeBtn =
        BuildPillButton(ui, "closeBtn", dialog, {.position = {0, 120}, .label = ButtonLabel::Key("Close")});
}

}  // namespace

// The builder holds the scene manager by reference, so the manager must outlive the registered
// template. The specs and their key lists are made anew whenever the builder runs.
platform::Template CollectionDialogTemplate(platform::SceneManager& scenes) {
    return {CollectionBtn::CollectionDialogTemplate, [&scenes](Object& root) {
                BuildDialog(
                    scenes, root, "CollectionTitle",
                    {{"TabBowTie", "Item_BowTieRed", "BowtiePanel", KeyRange(K::BowTieRed, K::BowTieGold),
                      false, AddPanel<BowtiePanel>},
                     {"TabRing", "Item_RingPink", "RingPanel", KeyRange(K::RingPink, K::RingRainbow), false,
                      AddPanel<RingPanel>},
                     {"TabFlightObject", "Item_ButterflyRed", "FlightObjectPanel",
                      KeyRange(K::ButterflyDarkBlue, K::BirdBrown), false, AddPanel<FlightObjectPanel>}});
            }};
}

// Both categories are marked as music, which gives them the two-column title cards.
platform::Template MusicDialogTemplate(platform::SceneManager& scenes) {
    return {MusicBtn::MusicDialogTemplate, [&scenes](Object& root) {
                BuildDialog(scenes, root, "MusicTitle",
                            {{"TabSong", "Item_MusicQuietTime", "SongPanel",
                              KeyRange(K::MusicQuietTime, K::MusicWhitePetals), true, AddPanel<SongPanel>},
                             {"TabNature", "Item_MusicForest_1", "NaturePanel",
                              KeyRange(K::MusicForest_1, K::MusicRiver_2), true, AddPanel<NaturePanel>}});
            }};
}

void AssembleCollection(SceneAssembly& assembly) {
    platform::SceneManager& scenes = assembly.scenes;
    platform::Resources& resources = scenes.GetWorld().GetResources();
    // The templates are registered before the layer is looked up, so they exist under their names
    // even when the buttons can't be built.
    resources.RegisterTemplate(CollectionDialogTemplate(scenes));
    resources.RegisterTemplate(MusicDialogTemplate(scenes));
    Object* buttons = assembly.Layer("BtnCanvas");
    // Layer has already logged the missing canvas with this feature's name.
    if (!buttons) return;
    UiBuilder ui{scenes};
    // Down the left edge, clear of the feed button and of the growth notice that slides in above them.
    platform::Button* collection =
        BuildRoundFaceButton(ui, "CollectionBtn", buttons, {0.0f, 0.0f}, {125, 640}, 170, "IconCollection");
    collection->GetObject().AddComponent<CollectionBtn>()->btn = collection;
    platform::Button* music =
        BuildRoundFaceButton(ui, "MusicBtn", buttons, {0.0f, 0.0f}, {125, 430}, 170, "IconMusic");
    // MusicBtn looks up the Button on its own object at first run, so it must be added to the
    // button's object and needs no pointer, unlike CollectionBtn.
    music->GetObject().AddComponent<MusicBtn>();
}

}  // namespace quill
