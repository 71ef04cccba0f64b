// Laying out the dust heaps on the lawn in front of the rabbit's home.
#include "pet/condition/cleaning_assembly.h"

#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "assembly/scene_assembly.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "pet/condition/cleaning_event.h"
#include "pet/condition/dusts.h"
#include "platform/log/log.h"
#include "platform/render/color.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {
namespace {

using platform::Object;

// One heap's object name, its position on the lawn and its turn about the vertical axis in
// degrees. The differing turns keep three copies of one model from looking alike.
struct HeapPlace {
    const char* name;
    glm::vec3 position;
    float rotationY;
};
// Between the field's spots, where the default camera sees them beside the rabbit.
constexpr std::array<HeapPlace, 3> HeapPlaces{{
    {"dustFirst", {-0.42f, 0.0f, 0.70f}, 20.0f},
    {"dustSecond", {0.36f, 0.0f, 1.10f}, 140.0f},
    {"dustThird", {-0.08f, 0.0f, 1.27f}, 260.0f},
}};
// The model is about 20 cm across: a heap about as wide as a baby rabbit, clear beside the grey stones.
constexpr float HeapScale = 0.9f;

// "CleaningEvent", a canvas above the garden's buttons whose first child is the hidden panel.
void BuildCleaningPanel(platform::SceneManager& scenes) {
    using platform::Color;
    using platform::TextAlign;
    UiBuilder ui{scenes};
    Object* root = ui.CanvasRoot("CleaningEvent", 44);
    // This must stay the first child of the root: CleaningEvent finds its panel as the front of
    // its child list, so an object created under the root earlier would be shown and hidden in its
    // place.
    Object* panel = scenes.CreateObject("Panel", root);
    BuildDimmer(ui, *panel);
    Object* card = ui.Node("Card", panel, {0.5f, 0.5f}, {0, 60}, {900, 700});
    ui.Sliced(card, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
    Object* title = ui.Node("Title", card, {0.5f, 1.0f}, {0, -125}, {800, 130});
    ui.Label(title, UiStyle::TextHeader, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
    title->AddComponent<LocalizedText>()->key = "CleaningTitle";
    Object* message = ui.Node("Message", card, {0.5f, 1.0f}, {0, -310}, {780, 240});
    ui.Label(message, UiStyle::TextBody, UiStyle::Cocoa, TextAlign::MiddleCenter);
    message->AddComponent<LocalizedText>()->key = "CleaningMessage";
    auto* start = BuildPillButton(ui, "cleaningBtn", card,
                                  {.position = {0, 140},
                                   .size = {520, 130},
                                   .label = ButtonLabel::Key("CleaningStart"),
                                   .green = true});
    // The button is handed over before the component's first run, which reads it once to attach
    // the click listener; that same run also hides the panel, left active here.
    root->AddComponent<CleaningEvent>()->cleaningBtn = start;
}

}  // namespace

// Builds the heaps first, then hands them and the clean button to Dusts, and adds the panel last.
// The panel needs no link to the heaps, because CleaningEvent looks up the Dusts instance when the
// cleaning completes.
void AssembleCleaning(SceneAssembly& assembly) {
    platform::SceneManager& scenes = assembly.scenes;
    std::string error;
    // Loaded once and shared by the three heaps. A failed load leaves this null and fills the
    // error text, and the heaps are still made, with a simple shape each.
    std::shared_ptr<const platform::ModelAsset> asset =
        platform::LoadModel(platform::GeneratedModelPath("dust_heap"), &error);
    if (!asset) platform::log::Error("The dust heap model is missing ({}); the dust shows a stand-in", error);
    Object* root = scenes.CreateObject("Dusts");
    // Configured before it first runs, which shows or hides what it is given.
    auto* dusts = root->AddComponent<Dusts>();
    std::array<Object*, 3> heaps{};
    for (size_t i = 0; i < HeapPlaces.size(); ++i) {
        Object* heap = scenes.CreateObject(HeapPlaces[i].name, root);
        heap->GetTransform().SetPosition(HeapPlaces[i].position);
        heap->GetTransform().SetEulerAngles({0.0f, HeapPlaces[i].rotationY, 0.0f});
        heap->GetTransform().SetLocalScale(glm::vec3(HeapScale));
        if (asset) {
            platform::InstantiateModel(scenes, *asset, heap);
        } else {
            Object* o = scenes.CreateObject("Stand-in", heap);
            o->AddComponent<platform::MeshRenderer>(
                platform::shapes::Ellipsoid({0.1f, 0.04f, 0.1f}),
                platform::Material::Colored(platform::Color::Hex(0xb9b0a4), "Dust"));
        }
        // Each heap starts hidden, so no dust is seen before Dusts has decided what to show.
        heap->SetActive(false);
        heaps[i] = heap;
    }
    // The indices follow the order of HeapPlaces, so reordering that table would put a heap under
    // the wrong field.
    dusts->dustFirst = heaps[0];
    dusts->dustSecond = heaps[1];
    dusts->dustThird = heaps[2];
    // The garden screen has to be built before this call, since the button is looked up by name
    // just once here. Inactive objects are searched too, so a hidden button is still found.
    dusts->cleanBtn = scenes.FindObject("CleanBtn", /*includeInactive=*/true);
    if (!dusts->cleanBtn.Get()) platform::log::Error("Dusts: the garden screen has no CleanBtn");
    BuildCleaningPanel(scenes);
}

}  // namespace quill
