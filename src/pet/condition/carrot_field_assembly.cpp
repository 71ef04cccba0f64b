// Laying out the carrot field: spots in front of the rabbit's home, generated models for the items.
#include "pet/condition/carrot_field_assembly.h"

#include <array>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "assembly/scene_assembly.h"
#include "garden_ui/player_camera.h"
#include "pet/condition/item_mushroom_controller.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/render/color.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::SceneManager;

// The spots, on the lawn in front of the default camera behind the rabbit's home: clear of the start
// positions, the clover, the stepping stones and the rabbit's own body, all on screen from that view.
constexpr std::array<glm::vec3, 14> FieldSpots{{
    {-0.22f, 0.0f, 0.55f},
    {0.16f, 0.0f, 0.70f},
    {-0.30f, 0.0f, 0.85f},
    {0.24f, 0.0f, 0.92f},
    {-0.12f, 0.0f, 1.05f},
    {-0.38f, 0.0f, 1.15f},
    {0.15f, 0.0f, 1.22f},
    {-0.22f, 0.0f, 1.35f},
    {0.05f, 0.0f, 1.48f},
    {0.25f, 0.0f, 1.62f},
    {-0.30f, 0.0f, 1.62f},
    {-0.05f, 0.0f, 1.75f},
    {0.60f, 0.0f, 1.90f},
    {-0.50f, 0.0f, 1.90f},
}};

// The models stand about 10 cm tall; shown at 60 % they sit below a baby rabbit's head. The root keeps a
// scale of 1 so the pick's punch swings by the amounts the game asks for.
constexpr float ItemModelScale = 0.6f;
// A little larger than the shown item, for a finger.
constexpr glm::vec3 ItemColliderCenter{0.0f, 0.04f, 0.0f};
constexpr glm::vec3 ItemColliderSize{0.11f, 0.1f, 0.11f};

// An item template: the generated model under a root on the field-item layer, tagged for the camera.
platform::Template FieldItemTemplate(SceneManager& scenes, const std::string& file) {
    std::string error;
    std::shared_ptr<const platform::ModelAsset> asset =
        platform::LoadModel(platform::GeneratedModelPath(file), &error);
    if (!asset) platform::log::Error("The {} model is missing ({}); the field shows a stand-in", file, error);
    return {file, [&scenes, asset](Object& root) {
                root.SetTag(ItemMushroomController::ItemTag);
                root.SetLayer(PlayerCamera::MashroomLayerIndex);
                auto* box = root.AddComponent<platform::BoxCollider>();
                box->center = ItemColliderCenter;
                box->size = ItemColliderSize;
                Object* model = scenes.CreateObject("Model", &root);
                model->GetTransform().SetLocalScale(glm::vec3(ItemModelScale));
                if (asset) {
                    platform::InstantiateModel(scenes, *asset, model);
                    return;
                }
                Object* o = scenes.CreateObject("Stand-in", model);
                o->AddComponent<platform::MeshRenderer>(platform::shapes::Sphere(0.03f),
                                                        platform::Material::Colored(Color::Hex(0xf08a2c)));
                o->GetTransform().SetLocalPosition({0.0f, 0.03f, 0.0f});
            }};
}

// Stars bursting up and out from where the item stood, gone before the effect's object is removed.
platform::Template StarEffect(std::shared_ptr<platform::Sprite> sprite) {
    return {"StarEffect", [sprite](Object& root) {
                auto* p = root.AddComponent<platform::ParticleSystem>();
                p->sprite = sprite && sprite->texture ? sprite : nullptr;
                p->lifetime = 0.8f;
                p->speedMin = 0.15f;
                p->speedMax = 0.4f;
                p->spreadDegrees = 70.0f;
                p->gravity = {0.0f, -0.3f, 0.0f};
                p->startSize = 0.07f;
                p->endSize = 0.02f;
                p->startColor = sprite ? Color::White() : Color::Hex(0xffe27a);
                p->endColor = p->startColor.WithAlpha(0.0f);
                p->burstOnStart = 14;
                p->playOnStart = true;
            }};
}

}  // namespace

void AssembleCarrotField(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    Object* field = scenes.CreateObject("ItemMushroomController");
    for (size_t i = 0; i < FieldSpots.size(); ++i) {
        Object* spot = scenes.CreateObject("ItemPosition_" + std::to_string(i + 1), field);
        spot->GetTransform().SetPosition(FieldSpots[i]);
    }
    // Configured before its creation step, which fills the field at once outside Android.
    field->SetActive(false);
    auto* controller = field->AddComponent<ItemMushroomController>();
    for (const char* file :
         {"field_item_carrot", "field_item_radish", "field_item_turnip", "field_item_mushroom"}) {
        controller->itemTemplates.push_back(FieldItemTemplate(scenes, file));
    }
    controller->goldenMushroomTemplate = FieldItemTemplate(scenes, "golden_mushroom");
    controller->starEffectTemplate =
        StarEffect(scenes.GetWorld().GetResources().LoadSprite("models/pick_sparkle"));
    field->SetActive(true);
    if (PlayerCamera* camera = PlayerCamera::TryInst()) {
        platform::Ref<ItemMushroomController> target = controller;
        camera->touchedItemHook = [target](Object& item) {
            if (ItemMushroomController* c = target.Get()) c->TouchedItem(item);
        };
    }
}

}  // namespace quill
