// The gift event's objects: boxes in an arc before the rabbit's home, seen from the front by their own
// camera with the rabbit behind them, the burst, and the gift button with its advert dialog.
#include "events/gift/gift_assembly.h"

#include <array>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assembly/garden_layout.h"
#include "assembly/scene_assembly.h"
#include "events/gift/ads_gift_event_dialog.h"
#include "events/gift/gift_event.h"
#include "events/gift/gift_event_btn.h"
#include "events/gift/gift_event_camera.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::SceneManager;
using platform::TextAlign;

// Metres from the rabbit's home (the camera side is -z). The rabbit stands a little back; the boxes stand
// in a shallow arc in front of it, low in a view from above, so none hides its face from the camera. The
// camera stands back far enough for the outer boxes to fit a phone's narrow view.
constexpr glm::vec3 PetOffset{0.0f, 0.0f, 0.1f};
// Left, centre and right as the player sees them (the camera looks toward +z, its right is +x).
constexpr std::array<glm::vec3, 3> BoxOffsets{
    {{-0.17f, 0.0f, -0.16f}, {0.0f, 0.0f, -0.22f}, {0.17f, 0.0f, -0.16f}}};
// Both camera points are offsets from the rabbit's home. From here to the look point is 0.57 down
// and 0.99 forward, so the camera looks down at about 30 degrees.
constexpr glm::vec3 CameraOffset{0.0f, 0.62f, -1.05f};
constexpr glm::vec3 CameraLookOffset{0.0f, 0.05f, -0.06f};
// Same order as BoxOffsets: the assembly loop uses one index for the place, the model and the gift
// key, so reordering one list alone would put a model in the wrong place.
constexpr std::array<const char*, 3> BoxModels{"gift_box_left", "gift_box_center", "gift_box_right"};
// A little larger than the box (about 11 cm on a side with its bow), for a finger.
constexpr glm::vec3 BoxColliderCenter{0.0f, 0.07f, 0.0f};
// Centred at 0.07 with a height of 0.15, the collider reaches from just under the floor (-0.005)
// to 0.145.
constexpr glm::vec3 BoxColliderSize{0.14f, 0.15f, 0.14f};

// Returns a recipe and loads nothing yet. The builder keeps a reference to the scene manager and
// the bare file pointer, so both have to outlive the template; the literals in BoxModels do.
platform::Template BoxModelTemplate(SceneManager& scenes, const char* file) {
    return {file, [&scenes, file](Object& root) {
                std::string error;
                auto asset = platform::LoadModel(platform::GeneratedModelPath(file), &error);
                if (asset) {
                    platform::InstantiateModel(scenes, *asset, &root);
                    return;
                }
                platform::log::Error("The {} model is missing ({}); the box shows a stand-in", file, error);
                Object* o = scenes.CreateObject("Stand-in", &root);
                o->AddComponent<platform::MeshRenderer>(platform::shapes::Box(glm::vec3(0.11f)),
                                                        platform::Material::Colored(UiStyle::Rose));
                // Half of the 0.11 edge, which rests a cube built around its centre on the floor.
                o->GetTransform().SetLocalPosition({0.0f, 0.055f, 0.0f});
            }};
}

// Confetti and stars bursting up and out of the opened box; all gone within the second it is kept.
platform::Template BurstEffect(SceneManager& scenes) {
    return {"GiftBurst", [&scenes](Object& root) {
                auto sprite = scenes.GetWorld().GetResources().LoadSprite("models/gift_burst");
                auto* p = root.AddComponent<platform::ParticleSystem>();
                // A sprite without a texture counts as missing, so the particles fall back to
                // plain coloured ones.
                p->sprite = sprite && sprite->texture ? sprite : nullptr;
                p->lifetime = 0.9f;
                p->speedMin = 0.35f;
                p->speedMax = 0.8f;
                p->spreadDegrees = 75.0f;
                // A particle sent straight up at the top speed of 0.8 slows to a stop after 0.8 /
                // 0.9, about 0.89 seconds, which is nearly its whole lifetime. The burst therefore
                // hardly falls back before it fades.
                p->gravity = {0.0f, -0.9f, 0.0f};
                p->startSize = 0.06f;
                p->endSize = 0.02f;
                // White leaves the sprite's own colours as they are; without a sprite the colour
                // has to come from here.
                p->startColor = p->sprite ? Color::White() : UiStyle::Butter;
                // Only the alpha changes, so the particles fade out without shifting in colour.
                p->endColor = p->startColor.WithAlpha(0.0f);
                p->burstOnStart = 28;
                p->playOnStart = true;
            }};
}

// Builds a button placed from the panel's bottom centre, with its text looked up by key in the
// "gift" table. It returns the button so that the dialog can keep it and attach the tap handler
// itself.
platform::Button* PillButton(UiBuilder& ui, const char* name, Object* panel, glm::vec2 position,
                             const char* key, const char* sprite, Color color) {
    Object* button = ui.Node(name, panel, {0.5f, 0.0f}, position, {400, 130});
    ui.Sliced(button, sprite, {UiStyle::ButtonSlice, 0, UiStyle::ButtonSlice, 0}, color, 65);
    auto* b = button->AddComponent<platform::Button>();
    Object* label = ui.Node("Label", button, {0.5f, 0.5f}, {0, UiStyle::ButtonFaceRaise}, {380, 110});
    ui.Label(label, UiStyle::TextButton, Color::White(), TextAlign::MiddleCenter, true);
    auto* text = label->AddComponent<LocalizedText>();
    text->table = "gift";
    text->key = key;
    return b;
}

// Unlike PillButton this makes no node: the caller places the object first, and the label and its
// localised text are added to it.
void GiftText(UiBuilder& ui, Object* o, float size, Color color, const char* key, bool bold = false) {
    ui.Label(o, size, color, TextAlign::MiddleCenter, bold);
    auto* text = o->AddComponent<LocalizedText>();
    text->table = "gift";
    text->key = key;
}

// The offer: a title, a line of explanation, then either the play button or the wait before it.
platform::Template AdsGiftEventDialogTemplate(SceneManager& scenes) {
    return {"AdsGiftEventDialog", [&scenes](Object& root) {
                UiBuilder ui{scenes};
                BuildDimmer(ui, root);
                // The dialog is added before its parts exist, and its references are filled in
                // further down. All of them must be set before OnFirstRun, which attaches the
                // handlers once and skips a missing button without an error.
                auto* dialog = root.AddComponent<AdsGiftEventDialog>();
                Object* panel = ui.Node("Panel", &root, {0.5f, 0.5f}, {0, 40}, {900, 1000});
                ui.Sliced(panel, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
                Object* title = ui.Node("Title", panel, {0.5f, 1.0f}, {0, -100}, {780, 80});
                GiftText(ui, title, UiStyle::TextHeader, UiStyle::Cocoa, "AdsGiftTitle", true);
                Object* picture = ui.Node("Picture", panel, {0.5f, 1.0f}, {0, -260}, {200, 200});
                // The picture is decoration, so it takes no pointer hits.
                ui.Picture(picture, "IconGift", UiStyle::Rose, 100)->raycastTarget = false;
                Object* message = ui.Node("Message", panel, {0.5f, 1.0f}, {0, -450}, {800, 140});
                GiftText(ui, message, UiStyle::TextBody, UiStyle::Cocoa, "AdsGiftMessage");

                // The timer has the same place on the panel as the play button, {0, 310}. The two
                // would overlap if both showed, and the dialog keeps one of them inactive.
                Object* timer = ui.Node("timerComponent", panel, {0.5f, 0.0f}, {0, 310}, {780, 160});
                auto* holder = timer->AddComponent<AdsGiftEventTimerComponent>();
                Object* wait = ui.Node("WaitLabel", timer, {0.5f, 1.0f}, {0, -30}, {780, 60});
                GiftText(ui, wait, UiStyle::TextCaption, UiStyle::CocoaSoft, "AdsGiftWait");
                Object* count = ui.Node("countDownText", timer, {0.5f, 0.0f}, {0, 45}, {400, 90});
                holder->text =
                    ui.Label(count, UiStyle::TextTitle, UiStyle::CoralDeep, TextAlign::MiddleCenter, true);
                dialog->timerComponent = timer;
                // The dialog and the timer's holder share this one label; the count-down writes to
                // it through the dialog.
                dialog->countDownText = holder->text;

                dialog->playBtn =
                    PillButton(ui, "playBtn", panel, {0, 310}, "AdsGiftPlay", "ButtonGreen", UiStyle::Leaf);
                // Placed 180 below the play button; with both 130 tall, a gap of 50 stays between
                // them.
                dialog->backBtn =
                    PillButton(ui, "backBtn", panel, {0, 130}, "AdsGiftBack", "Button", UiStyle::Coral);
            }};
}

void BuildGiftBtn(SceneAssembly& assembly) {
    Object* buttons = assembly.Layer("BtnCanvas");
    // Without the button layer there is no gift button, and the rest of the event is still built.
    // GiftEvent looks the button up each time and copes when there is none.
    if (!buttons) return;
    UiBuilder ui{assembly.scenes};
    platform::Button* button = BuildRoundIconButton(ui, "GiftEventBtn", buttons, {1.0f, 1.0f}, {-125, -475},
                                                    150, "IconGift", UiStyle::Rose);
    Object* o = &button->GetObject();
    auto* gift = o->AddComponent<GiftEventBtn>();
    gift->btn = button;
    Object* ad = ui.Node("adIcon", o, {1.0f, 0.0f}, {-18, 18}, {72, 72});
    gift->adIcon = ui.Picture(ad, "AdIcon", UiStyle::Butter, 36);
    // The icon lies over the button's corner and must let taps through to it.
    gift->adIcon->raycastTarget = false;
    // Same corner and size as the advert icon, so the two cover each other and only one can be
    // seen properly at a time.
    Object* clock = ui.Node("clockIcon", o, {1.0f, 0.0f}, {-18, 18}, {72, 72});
    gift->clockIcon = ui.Picture(clock, "ClockIcon", UiStyle::Sky, 36);
    gift->clockIcon->raycastTarget = false;
    // Only the recipe is stored here; no dialog object is made during assembly.
    gift->adGiftEventDialogTemplate = AdsGiftEventDialogTemplate(assembly.scenes);
}

}  // namespace

// Places everything relative to the rabbit's start position. The camera comes first because the
// event keeps a reference to it, then the event with its positions and three boxes, and last the
// button. The boxes stay hidden and without models until an event shows them.
void AssembleGiftEvent(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    const GardenLayout& layout = assembly.Layout();
    Object* start = scenes.FindObject("RabbitStartPosition_1", true);
    // Falls back to the world's origin when the scene has no start position, so the layout still
    // holds together.
    const glm::vec3 home = start ? start->GetTransform().Position() : glm::vec3(0.0f);

    Object* cameraObject = scenes.CreateObject("GiftEventCamera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = layout.cameraFieldOfView;
    camera->nearClip = 0.02f;
    // Half as far again as the sky's radius, so the far plane doesn't cut the sky off.
    camera->farClip = layout.skyRadius * 1.5f;
    camera->backgroundColor = layout.skyHorizon;
    camera->depth = 1;
    cameraObject->GetTransform().SetPosition(home + CameraOffset);
    // The home position is left out because it would cancel: both points are measured from it.
    const glm::vec3 forward = glm::normalize(CameraLookOffset - CameraOffset);
    // The left-handed form turns +z toward the given direction, matching a camera that looks along
    // +z.
    cameraObject->GetTransform().SetRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
    auto* giftCamera = cameraObject->AddComponent<GiftEventCamera>();

    Object* eventObject = scenes.CreateObject("GiftEvent");
    auto* gift = eventObject->AddComponent<GiftEvent>();
    gift->giftEventCamera = giftCamera;
    Object* pet = scenes.CreateObject("petPosition", eventObject);
    pet->GetTransform().SetPosition(home + PetOffset);
    gift->petPosition = pet;
    Object* centre = scenes.CreateObject("centerGiftPosition", eventObject);
    // The same offset as the middle box, so the two coincide.
    centre->GetTransform().SetPosition(home + BoxOffsets[1]);
    gift->centerGiftPosition = centre;
    gift->effectTemplate = BurstEffect(scenes);
    for (int i = 0; i < 3; ++i) {
        Object* box = scenes.CreateObject("GiftBox_" + std::to_string(i), eventObject);
        box->SetTag(GiftEvent::GiftTag);
        box->SetLayer(GiftEventCamera::GiftLayerIndex);
        const glm::vec3 at = home + BoxOffsets[static_cast<size_t>(i)];
        box->GetTransform().SetPosition(at);
        // Each faces the camera, turned a little toward it in the arc.
        glm::vec3 toCamera = home + CameraOffset - at;
        // Dropping the height keeps the box upright, turning it about the vertical only. For the
        // left box the direction is (0.17, 0, -0.89), a turn of about 11 degrees from straight at
        // -z; the centre box gets none.
        toCamera.y = 0.0f;
        box->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(toCamera), glm::vec3(0, 1, 0)));
        auto* collider = box->AddComponent<platform::BoxCollider>();
        collider->center = BoxColliderCenter;
        collider->size = BoxColliderSize;
        auto* giftBox = box->AddComponent<GiftBox>();
        giftBox->giftKey = static_cast<GiftKey>(i);
        // The model isn't loaded here: the box builds it when it is first shown, which keeps that
        // work out of the garden's start.
        giftBox->modelTemplate = BoxModelTemplate(scenes, BoxModels[static_cast<size_t>(i)]);
        // Hidden from the start, so no box shows before an event activates it.
        box->SetActive(false);
        gift->giftBoxes.push_back(giftBox);
    }
    BuildGiftBtn(assembly);
}

}  // namespace quill
