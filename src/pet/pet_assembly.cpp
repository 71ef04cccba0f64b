// Assembling the pet.
#include "pet/pet_assembly.h"

#include <string>

#include "assembly/garden_layout.h"
#include "assembly/scene_assembly.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/body/effect_holder.h"
#include "pet/body/my_simple_anim.h"
#include "pet/body/player_vibration.h"
#include "pet/body/wearables.h"
#include "pet/condition/birth.h"
#include "pet/condition/feeling.h"
#include "pet/condition/food.h"
#include "pet/condition/growth_size_logger.h"
#include "pet/condition/name.h"
#include "pet/condition/size.h"
#include "pet/condition/stomach.h"
#include "platform/anim/clip_player.h"
#include "platform/anim/head_look_at.h"
#include "platform/anim/node_proportions.h"
#include "platform/log/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/gltf_model.h"
#include "platform/render/mesh.h"
#include "platform/render/particles.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace quill {
namespace {

using platform::Color;
using platform::Material;
using platform::MeshRenderer;
using platform::ModelAsset;
using platform::Object;
using platform::SceneManager;

bool UnderEye(Object* o) {
    for (Object* p = o; p; p = p->Parent()) {
        if (p->Name() == "Eye_L" || p->Name() == "Eye_R") return true;
    }
    return false;
}

// A stand-in body of soft shapes, so the garden still shows a rabbit when the model is missing.
Object* BuildStandInModel(SceneManager& scenes, Object* pet) {
    namespace shapes = platform::shapes;
    Object* model = scenes.CreateObject("Rabbit", pet);
    model->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto fur = Material::Colored(Color::Hex(0xcdb49a), "Fur");
    auto cream = Material::Colored(Color::Hex(0xf3e7d6), "Belly");
    auto dark = Material::Colored(Color::Hex(0x2b2220), "Eye");
    auto part = [&](const char* name, std::shared_ptr<platform::Mesh> mesh, std::shared_ptr<Material> mat,
                    glm::vec3 at, glm::vec3 euler = glm::vec3(0)) {
        Object* o = scenes.CreateObject(name, model);
        o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
        o->GetTransform().SetLocalPosition(at);
        o->GetTransform().SetLocalEulerAngles(euler);
        return o;
    };
    part("Body", shapes::Ellipsoid({0.055f, 0.05f, 0.07f}), fur, {0, 0.05f, 0.0f});
    part("Head", shapes::Ellipsoid({0.04f, 0.038f, 0.04f}), fur, {0, 0.1f, 0.05f});
    part("Ear_L", shapes::Ellipsoid({0.012f, 0.045f, 0.006f}), fur, {-0.018f, 0.15f, 0.045f}, {0, 0, 12});
    part("Ear_R", shapes::Ellipsoid({0.012f, 0.045f, 0.006f}), fur, {0.018f, 0.15f, 0.045f}, {0, 0, -12});
    part("Muzzle", shapes::Ellipsoid({0.02f, 0.016f, 0.014f}), cream, {0, 0.09f, 0.084f});
    part("Eye_L", shapes::Sphere(0.007f), dark, {-0.022f, 0.108f, 0.078f});
    part("Eye_R", shapes::Sphere(0.007f), dark, {0.022f, 0.108f, 0.078f});
    part("Tail", shapes::Sphere(0.018f), cream, {0, 0.05f, -0.07f});
    scenes.CreateObject("CameraLookPoint", model)->GetTransform().SetLocalPosition({0, 0.07f, 0});
    scenes.CreateObject("HeartPoint", model)->GetTransform().SetLocalPosition({0, 0.2f, 0});
    scenes.CreateObject("FoodPoint", model)->GetTransform().SetLocalPosition({0, 0, 0.12f});
    return model;
}

// A wearable model under `anchor` with its pattern materials, hidden until worn.
template <typename Wearable>
Wearable* BuildWearable(SceneManager& scenes, Object* anchor, const char* file) {
    if (!anchor) return nullptr;
    std::string error;
    auto asset = platform::LoadModel(platform::GeneratedModelPath(file), &error);
    Object* holder = scenes.CreateObject(file, anchor);
    if (asset) {
        platform::InstantiateModel(scenes, *asset, holder);
    } else {
        platform::log::Error("The {} model is missing ({})", file, error);
    }
    auto* w = holder->AddComponent<Wearable>();
    auto find = [&](const char* name) {
        auto m = asset ? asset->FindMaterial(name) : nullptr;
        return m ? std::const_pointer_cast<Material>(m) : Material::Colored(Color::Hex(0xd23c3c), name);
    };
    if constexpr (std::is_same_v<Wearable, PetBowTie>) {
        w->bowTieRed = find("bowTieRed");
        w->bowTieBlue = find("bowTieBlue");
        w->bowTieBlack = find("bowTieBlack");
        w->bowTiePinkDot = find("bowTiePinkDot");
        w->bowTieYellowDot = find("bowTieYellowDot");
        w->bowTiePurpleDot = find("bowTiePurpleDot");
        w->bowTieCamouflage = find("bowTieCamouflage");
        w->bowTieRainbow = find("bowTieRainbow");
        w->bowTieGold = find("bowTieGold");
    } else {
        w->ringPink = find("ringPink");
        w->ringYellow = find("ringYellow");
        w->ringBlue = find("ringBlue");
        w->ringPurple = find("ringPurple");
        w->ringGreen = find("ringGreen");
        w->ringRainbow = find("ringRainbow");
    }
    return w;
}

// Hearts rising from the rabbit when it is happy; the effect removes itself when played. The hearts keep
// their own colours to the end and shrink away: faded, rose over the lawn's green turns brown.
platform::Template HeartEffect(SceneManager& scenes) {
    auto sprite = scenes.GetWorld().GetResources().LoadSprite("Images/EffectHeart");
    return {"HeartEffect", [sprite](Object& root) {
                auto* p = root.AddComponent<platform::ParticleSystem>();
                p->sprite = sprite;
                p->burstOnStart = 6;
                p->lifetime = 1.4f;
                // Slow enough that the close stroking camera still sees them shrink away.
                p->speedMin = 0.07f;
                p->speedMax = 0.15f;
                p->spreadDegrees = 50.0f;
                p->gravity = {0, 0.03f, 0};
                p->startSize = 0.05f;
                p->endSize = 0.05f;
                // A quick pop to full size, a slow settle, then shrinking away over the last third.
                p->sizeOverLife.keys = {{0.0f, 0.6f}, {0.1f, 1.0f}, {0.65f, 0.85f}, {1.0f, 0.0f}};
                p->startColor = Color::White();
                p->endColor = Color::White();
                p->destroyObjectWhenDone = true;
            }};
}

// One volume of the carrot: the whole model with only the named root shown.
platform::Template CarrotVolume(SceneManager& scenes, std::shared_ptr<const ModelAsset> asset,
                                std::string volume) {
    return {volume, [&scenes, asset, volume](Object& root) {
                root.SetName(volume);
                if (!asset) {
                    // A cone on the ground, its point forward like the model's tip and its base where the
                    // crown would be.
                    auto m = Material::Colored(Color::Hex(0xf08a2c), "Carrot");
                    const float length = volume == "Carrot_Big"      ? 0.085f
                                         : volume == "Carrot_Middle" ? 0.05f
                                                                     : 0.02f;
                    Object* o = scenes.CreateObject("Stand-in", &root);
                    o->AddComponent<MeshRenderer>(platform::shapes::Cone(0.018f, length, 12), m);
                    o->GetTransform().SetLocalEulerAngles({90, 0, 0});
                    o->GetTransform().SetLocalPosition({0.0f, 0.018f, -0.0425f});
                    return;
                }
                Object* all = platform::InstantiateModel(scenes, *asset, &root);
                for (const auto& child : all->Children()) child->SetActive(child->Name() == volume);
            }};
}

// Crumbs of one meal, for a rabbit of model scale `scale`: they pop up from the bite, drop to the ground,
// lie there a moment and shrink away; the effect removes itself once the last one is gone.
platform::Template CarrotCrumbs(std::shared_ptr<platform::Sprite> sprite, float scale) {
    return {"CarrotCrumbs", [sprite, scale](Object& root) {
                auto* p = root.AddComponent<platform::ParticleSystem>();
                p->sprite = sprite && sprite->texture ? sprite : nullptr;
                p->lifetime = 1.3f;
                p->speedMin = 0.1f * scale;
                p->speedMax = 0.36f * scale;
                p->spreadDegrees = 75.0f;
                p->gravity = {0.0f, -3.0f * scale, 0.0f};
                p->startSize = 0.012f * scale;
                p->endSize = p->startSize;
                // Whole while they fly and land, then shrinking away: orange faded over the lawn turns brown.
                p->sizeOverLife.keys = {{0.0f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}};
                p->startColor = p->sprite ? Color::White() : Color::Hex(0xf08a2c);
                p->endColor = p->startColor;
                p->destroyObjectWhenDone = true;
            }};
}

}  // namespace

platform::Template CarrotFoodTemplate(SceneManager& scenes) {
    std::string error;
    std::shared_ptr<const ModelAsset> asset =
        platform::LoadModel(platform::GeneratedModelPath("carrot"), &error);
    if (!asset) platform::log::Error("The carrot model is missing ({}); feeding shows a stand-in", error);
    auto crumb = scenes.GetWorld().GetResources().LoadSprite("models/carrot_crumb");
    return {"Food", [&scenes, asset, crumb](Object& root) {
                Size* size = Size::TryInst();
                const float scale = size ? size->GetScaleNum() : 0.549f;
                root.GetTransform().SetLocalScale(glm::vec3(scale));
                auto* food = root.AddComponent<Food>();
                food->carrotBigTemplate = CarrotVolume(scenes, asset, "Carrot_Big");
                food->carrotMiddleTemplate = CarrotVolume(scenes, asset, "Carrot_Middle");
                food->carrotSmallTemplate = CarrotVolume(scenes, asset, "Carrot_Small");
                food->crumbsTemplate = CarrotCrumbs(crumb, scale);
            }};
}

Object* BuildPet(SceneManager& scenes, const GardenLayout& layout, bool withBrain) {
    Object* pet = scenes.CreateObject("Pet");
    pet->GetTransform().SetPosition(layout.startPositions.front());
    // Facing the camera side (-z), so a new player first meets the rabbit's face.
    pet->GetTransform().SetEulerAngles({0, 180, 0});

    std::string error;
    std::shared_ptr<const ModelAsset> asset =
        platform::LoadModel(platform::GeneratedModelPath("rabbit"), &error);
    Object* model = nullptr;
    if (asset) {
        model = platform::InstantiateModel(scenes, *asset, pet);
    } else {
        platform::log::Error("The rabbit model is missing ({}); showing a stand-in", error);
        model = BuildStandInModel(scenes, pet);
    }

    // What the camera's double taps and strokes hit: the rabbit's whole body, on its own layer.
    Object* touchArea = scenes.CreateObject("TouchCollider", pet);
    touchArea->SetLayer(PlayerCamera::RabbitLayerIndex);
    auto* touchBox = touchArea->AddComponent<platform::BoxCollider>();
    touchBox->center = {0, 0.13f, 0.02f};
    touchBox->size = {0.22f, 0.26f, 0.34f};

    // The model is a baby; growing up, the head becomes smaller for the body and the ears longer. Set up
    // before Size, which hands it the growth ratio.
    auto* proportions = pet->AddComponent<platform::NodeProportions>();
    proportions->entries = {{"Head", glm::vec3(1.0f), glm::vec3(0.87f)},
                            {"Ear_L", glm::vec3(1.0f), glm::vec3(1.27f)},
                            {"Ear_R", glm::vec3(1.0f), glm::vec3(1.27f)}};
    pet->AddComponent<Size>();
    auto* agent = pet->AddComponent<platform::NavAgent>();
    auto* look = pet->AddComponent<platform::HeadLookAt>();
    auto* player = pet->AddComponent<platform::ClipPlayer>();
    auto* anim = pet->AddComponent<MySimpleAnim>();
    if (asset) {
        for (const auto& clip : asset->clips) anim->_animationClipList.push_back(clip);
    }
    anim->_simpleAnimation = player;
    for (const auto& clip : anim->_animationClipList) player->AddState(clip->name, clip);

    Object* starts = scenes.CreateObject("RabbitStartPositions");
    std::vector<Object*> startPositions;
    for (size_t i = 0; i < layout.startPositions.size(); ++i) {
        Object* s = scenes.CreateObject("RabbitStartPosition_" + std::to_string(i + 1), starts);
        s->GetTransform().SetPosition(layout.startPositions[i]);
        startPositions.push_back(s);
    }

    auto* body = pet->AddComponent<Body>();
    body->agent = agent;
    body->lookAnimator = look;
    body->RabbitStartPositions = startPositions;
    for (MeshRenderer* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
        (UnderEye(&r->GetObject()) ? body->eyeMeshRenderer : body->skinnedMeshRenderer).push_back(r);
    }
    // Ground contact: a soft shadow that follows the torso (lying, standing and hopping move it) and grows
    // with the rabbit, since it sits under the scaled model.
    if (layout.shadowOpacity > 0.0f) {
        Object* torso = model->FindChild("Body");
        auto* shadow = (torso ? torso : model)->AddComponent<platform::BlobShadow>();
        shadow->size = {0.3f, 0.42f};
        shadow->center = {0.0f, 0.0f, 0.04f};
        shadow->opacity = layout.shadowOpacity;
        shadow->groundHeight = layout.startPositions.front().y;
    }
    body->foodPosition = model->FindChild("FoodPoint");
    body->cameraLookPosition = model->FindChild("CameraLookPoint");
    body->wearingBowTie = BuildWearable<PetBowTie>(scenes, model->FindChild("BowTieAnchor"), "bow_tie");
    body->wearingRing = BuildWearable<PetRing>(scenes, model->FindChild("RingAnchor"), "ring");

    auto* effects = pet->AddComponent<EffectHolder>();
    effects->heartEffectTemplate = HeartEffect(scenes);
    platform::Object* heartPoint = model->FindChild("HeartPoint");
    effects->particlePosition = heartPoint                 ? heartPoint
                                : body->cameraLookPosition ? body->cameraLookPosition
                                                           : pet;
    pet->AddComponent<PlayerVibration>();
    if (withBrain) pet->AddComponent<Brain>();
    return pet;
}

void AssemblePet(SceneAssembly& assembly) {
    BuildPet(assembly.scenes, assembly.Layout());
}

void AssemblePetCondition(SceneAssembly& assembly) {
    SceneManager& scenes = assembly.scenes;
    Object* condition = scenes.CreateObject("Condition");
    scenes.CreateObject("Stomach", condition)->AddComponent<Stomach>();
    scenes.CreateObject("Feeling", condition)->AddComponent<Feeling>();
    scenes.CreateObject("Birth", condition)->AddComponent<Birth>();
    scenes.CreateObject("Name", condition)->AddComponent<Name>();
    scenes.CreateObject("GrowthSizeLogger", condition)->AddComponent<GrowthSizeLogger>();
}

}  // namespace quill
