// Laying out the garden's screen in the 1080 x 1920 reference canvas.
#include "garden_ui/garden_ui_assembly.h"

#include <string>

#include "assembly/scene_assembly.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/message_dialog.h"
#include "garden_ui/name_input.h"
#include "garden_ui/notice_ui.h"
#include "garden_ui/opening.h"
#include "garden_ui/size_ui.h"
#include "garden_ui/store_notice_ui.h"
#include "garden_ui/tap_effect.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "pet/pet_assembly.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_shine.h"

namespace quill {
namespace {

using platform::Color;
using platform::Image;
using platform::Object;
using platform::RectTransform;
using platform::SceneManager;
using platform::TextLabel;

// The typewriter dialog: a soft panel at the foot of the screen over the buttons (which take nothing while
// the opening holds the rabbit), its text and the blinking click icon. The camera keeps the rabbit around
// the middle of the screen, so its face stays above the panel on a phone and on a wide window alike.
platform::Template MessageDialogTemplate(SceneManager& scenes) {
    return {"MessageDialog", [&scenes](Object& root) {
                UiBuilder ui{scenes};
                root.AddComponent<RectTransform>()->Stretch();
                auto* dialog = root.AddComponent<MessageDialog>();
                Object* panel = ui.Node("Panel", &root, {0.5f, 0.0f}, {0, 30}, {980, 440});
                panel->GetComponent<RectTransform>()->pivot = {0.5f, 0.0f};
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* text = ui.Node("_messageText", panel, {0.5f, 0.5f}, {0, 12}, {860, 340});
                dialog->_messageText = ui.Label(text, 46, UiStyle::Cocoa, platform::TextAlign::UpperLeft);
                Object* icon = ui.Node("_clickIcon", panel, {1.0f, 0.0f}, {-80, 64}, {64, 64});
                dialog->_clickIcon = ui.Picture(icon, "ClickIcon", UiStyle::Coral, 16);
                dialog->_clickIcon->raycastTarget = false;
                panel->SetActive(false);
            }};
}

// The naming dialog: a dimmed screen, a panel with the title, the field and the register button, high on
// the screen where a phone's keyboard leaves it alone. The rabbit being named stands around the middle of
// the screen (the camera's field of view is vertical) while the panel's size is in canvas units, so the
// panel's top follows the height partly as a fraction and partly as an offset: under the header on a
// phone, and over it on a wide window, where the screen is fewer canvas units tall and the panel must end
// above the rabbit's head.
platform::Template NameInputTemplate(SceneManager& scenes) {
    return {"NameInput", [&scenes](Object& root) {
                UiBuilder ui{scenes};
                root.AddComponent<RectTransform>()->Stretch();
                ui.Picture(&root, nullptr, Color::Hex(0x2b1d14, 0.35f), 0);
                auto* dialog = root.AddComponent<NameInput>();
                Object* panel = ui.Node("Panel", &root, {0.5f, 0.661f}, {0, 341}, {900, 430});
                panel->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* title = ui.Node("Title", panel, {0.5f, 1.0f}, {0, -82}, {800, 80});
                ui.Label(title, 52, UiStyle::Cocoa, platform::TextAlign::MiddleCenter, true);
                title->AddComponent<LocalizedText>()->key = "NameInputTitle";
                Object* fieldObject = ui.Node("inputField", panel, {0.5f, 1.0f}, {0, -200}, {760, 130});
                ui.Sliced(fieldObject, "InputField",
                          {UiStyle::InputFieldSlice, 0, UiStyle::InputFieldSlice, 0}, Color::White(), 30);
                auto* field = fieldObject->AddComponent<platform::InputField>();
                Object* fieldText = ui.Node("Text", fieldObject, {0.5f, 0.5f}, {0, 0}, {700, 110});
                field->textComponent =
                    ui.Label(fieldText, 52, UiStyle::Cocoa, platform::TextAlign::MiddleCenter);
                Object* hint = ui.Node("Placeholder", fieldObject, {0.5f, 0.5f}, {0, 0}, {700, 110});
                ui.Label(hint, 44, UiStyle::CocoaSoft.WithAlpha(0.6f), platform::TextAlign::MiddleCenter);
                hint->AddComponent<LocalizedText>()->key = "NameInputPlaceholder";
                field->placeholder = hint;
                auto* register_ = BuildPillButton(
                    ui, "registerBtn", panel,
                    {.position = {0, 96}, .label = ButtonLabel::Key("Register"), .textSize = 50});
                dialog->registerBtn = register_;
                dialog->inputField = field;
            }};
}

}  // namespace

void AssembleGardenScreen(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    UiBuilder ui{scenes};
    using platform::TextAlign;

    // Header: name and level, growth stage and size, days together. The lines share the face's height
    // evenly, with room above for accents over capitals and below for descenders.
    Object* header = ui.CanvasRoot("HeaderCanvas", 10);
    header->AddComponent<platform::PanelGroup>();
    Object* bar = ui.Node("HeaderPanel", header, {0.5f, 1.0f}, {0, -200}, {1000, 330});
    ui.Sliced(bar, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56)->raycastTarget = false;
    Object* level = ui.Node("levelText", bar, {0.5f, 1.0f}, {0, -87}, {900, 80});
    ui.Label(level, 56, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
    // The middle row is progression's: the garden level button, the level gauge and the level-up button.
    ui.Node("LevelRow", bar, {0.5f, 1.0f}, {0, -168}, {940, 130});
    Object* sizeLabel = ui.Node("SizeUI", bar, {0.5f, 0.0f}, {-200, 75}, {460, 60});
    auto* sizeUi = sizeLabel->AddComponent<SizeUI>();
    sizeUi->sizeText = ui.Label(sizeLabel, 38, UiStyle::CocoaSoft, TextAlign::MiddleCenter);
    Object* age = ui.Node("BirthUI", bar, {0.5f, 0.0f}, {230, 75}, {440, 60});
    age->AddComponent<BirthUI>();
    ui.Label(age, 38, UiStyle::CocoaSoft, TextAlign::MiddleCenter);
    age->AddComponent<LocalizedText>()->key = "Age";
    header->AddComponent<HeaderCanvas>();

    // Buttons: feed and stroke, each with its gauge ring; the clean button waits for the dust.
    Object* buttons = ui.CanvasRoot("BtnCanvas", 20);
    buttons->AddComponent<platform::PanelGroup>();
    auto* feed =
        AddRoundGaugeButton<FeedBtn>(ui, "FeedBtn", buttons, {-190, 200}, "IconCarrot", UiStyle::PeachDeep);
    auto* touch =
        AddRoundGaugeButton<TouchBtn>(ui, "TouchBtn", buttons, {190, 200}, "IconHandHeart", UiStyle::Coral);
    Object* clean = &BuildRoundIconButton(ui, "CleanBtn", buttons, {1.0f, 0.0f}, {-120, 200}, 150,
                                          "IconBroom", UiStyle::Leaf)
                         ->GetObject();
    clean->AddComponent<CleanBtn>();
    clean->SetActive(false);
    feed->foodTemplate = CarrotFoodTemplate(scenes);
    auto* btnCanvas = buttons->AddComponent<BtnCanvas>();
    btnCanvas->feedBtn = feed;
    btnCanvas->touchBtn = touch;

    // The command layer: the back button and the finger guide of stroking.
    Object* command = ui.CanvasRoot("CommandCanvas", 30);
    auto* backButton = BuildRoundIconButton(ui, "backBtn", command, {0.0f, 1.0f}, {120, -130}, 150,
                                            "IconBack", UiStyle::Coral);
    Object* guide = ui.Node("TouchGuide", command, {0.5f, 0.5f}, {0, -80}, {260, 260});
    Object* finger = ui.Node("pointer", guide, {0.5f, 0.5f}, {-17, 0}, {200, 200});
    ui.Picture(finger, "IconFinger", UiStyle::Cream, 100)->raycastTarget = false;
    auto* touchGuide = guide->AddComponent<TouchGuide>();
    touchGuide->pointerRect = finger->GetComponent<RectTransform>();
    Object* pointStart = ui.Node("pointAnimStartPosition", command, {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* commandCanvas = command->AddComponent<CommandCanvas>();
    commandCanvas->backBtn = backButton;
    commandCanvas->touchGuide = touchGuide;
    commandCanvas->pointAnimStartPosition = pointStart;

    // The growth notice, off screen to the left until the rabbit has grown.
    Object* noticeCanvas = ui.CanvasRoot("NoticeCanvas", 15);
    // The panel is as wide as its hidden offset, so at x = -500 none of it shows.
    // Tall enough for two wrapped lines with the panel's rim clear of both; its width is fixed, so shown at
    // x = -50 it keeps 630 units of screen to its right whatever the text.
    Object* noticeHolder = ui.Node("NoticeHolder", noticeCanvas, {0.0f, 1.0f}, {0, -470}, {0, 170});
    Object* notice =
        ui.Node("noticeComponent", noticeHolder, {0.0f, 0.5f}, {NoticeUI::HiddenX, 0}, {500, 170});
    notice->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    ui.Sliced(notice, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 40)->raycastTarget = false;
    Object* noticeLabel = ui.Node("noticeText", notice, {0.5f, 0.5f}, {20, 0}, {400, 2 * 36 * 1.3f});
    ui.Label(noticeLabel, 36, UiStyle::Cocoa, TextAlign::MiddleCenter);
    auto* noticeText = noticeLabel->AddComponent<LocalizedText>();
    noticeText->key = "GrowthNotice";
    noticeText->variables["growthSize"] = platform::SmartVariable(0.0);
    auto* noticeUi = noticeCanvas->AddComponent<NoticeUI>();
    noticeUi->noticeComponent = notice;
    noticeUi->rectTransform = notice->GetComponent<RectTransform>();
    noticeUi->noticeText = noticeText;

    // Shown only while saves fail: play goes on, but the player knows it is not kept. Below the growth
    // notice's slot, so the two never cover each other.
    Object* storeNoticeCanvas = ui.CanvasRoot("StoreNoticeCanvas", 40);
    Object* storeNotice = ui.Node("StoreNotice", storeNoticeCanvas, {0.5f, 1.0f}, {0, -680}, {960, 200});
    ui.Sliced(storeNotice, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 40)->raycastTarget =
        false;
    Object* storeNoticeLabel = ui.Node("storeNoticeText", storeNotice, {0.5f, 0.5f}, {0, 0}, {900, 170});
    ui.Label(storeNoticeLabel, 34, UiStyle::Cocoa, TextAlign::MiddleCenter);
    storeNoticeLabel->AddComponent<LocalizedText>()->key = "StoreReadOnlyNotice";
    storeNotice->SetActive(false);
    storeNoticeCanvas->AddComponent<StoreNoticeUI>()->panel = storeNotice;

    // Dialogs open under the page layer, above everything else.
    Object* page = ui.CanvasRoot("PageCanvas", 50);
    page->AddComponent<PageCanvas>();

    // The first-run story and its two dialogs.
    Object* openingObject = scenes.CreateObject("Opening");
    auto* opening = openingObject->AddComponent<Opening>();
    opening->messageDialogTemplate = MessageDialogTemplate(scenes);
    opening->nameInputTemplate = NameInputTemplate(scenes);
    opening->rabbitDefaultPosition = scenes.FindObject("RabbitStartPosition_1");

    // The tap sparkle lives in the world, 10 units in front of the camera under the finger.
    Object* tap = scenes.CreateObject("TapEffect");
    auto sparkle = scenes.GetWorld().GetResources().LoadSprite("Images/Sparkle");
    const Color tints[] = {UiStyle::Cream, Color::Hex(0xffe9a8), Color::Hex(0xffc2d4)};
    for (int i = 0; i < 3; ++i) {
        auto* p = scenes.CreateObject("Sparkle_" + std::to_string(i + 1), tap)
                      ->AddComponent<platform::ParticleSystem>();
        p->sprite = sparkle;
        p->lifetime = 0.5f + 0.1f * i;
        p->speedMin = 1.5f;
        p->speedMax = 4.0f;
        p->spreadDegrees = 180.0f;
        p->gravity = {0, -3.0f, 0};
        // Ten metres away, a sparkle this big covers about a fingertip.
        p->startSize = 0.6f - 0.1f * i;
        p->drawOnTop = true;
        p->endSize = 0.0f;
        // Opaque to the end, shrinking away: a fading sparkle would melt into the grass.
        p->startColor = tints[i];
        p->endColor = tints[i];
    }
    auto* tapEffect = tap->AddComponent<TapEffect>();
    if (Object* camera = scenes.FindObject("MainCamera"))
        tapEffect->_camera = camera->GetComponent<platform::Camera>();
}

}  // namespace quill
