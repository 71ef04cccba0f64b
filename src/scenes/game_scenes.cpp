// Assembly of the Garden, Puzzle and ThreeMatch scenes.
#include "scenes/game_scenes.h"

#include <string>

#include "foundation/elapsed_time.h"
#include "foundation/memory_observer.h"
#include "foundation/my_localized_table.h"
#include "foundation/non_destroyed_objects.h"
#include "foundation/resolution_setting.h"
#include "foundation/scene_type.h"
#include "pet/condition/birth.h"
#include "pet/condition/feeling.h"
#include "pet/condition/growth_size_logger.h"
#include "pet/condition/name.h"
#include "pet/condition/size.h"
#include "pet/condition/stomach.h"
#include "platform/log/log.h"
#include "progression/item_manager.h"
#include "progression/love_point.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "scenes/garden_layout.h"
#include "scenes/garden_scenery.h"

namespace quill {

using platform::Object;
using platform::Scene;
using platform::SceneManager;

void AddSceneSystems(SceneManager& scenes) {
    Object* systems = scenes.CreateObject("SceneSystems");
    systems->AddComponent<ResolutionSetting>();
    systems->AddComponent<MemoryObserver>();
    systems->AddComponent<MyLocalizedTable>();
}

namespace {

// Placeholder body until the generated rabbit model is loaded here: a few soft shapes where the pet stands.
void BuildPlaceholderPet(SceneManager& scenes, const GardenLayout& layout) {
    using platform::Color;
    using platform::Material;
    using platform::MeshRenderer;
    namespace shapes = platform::shapes;
    Object* petRoot = scenes.CreateObject("Pet");
    petRoot->GetTransform().SetPosition(layout.startPositions.front());
    petRoot->AddComponent<Size>();
    // Model units: scale 1 is a 30 cm rabbit.
    Object* pet = scenes.CreateObject("Model", petRoot);
    pet->GetTransform().SetLocalScale(glm::vec3(2.0f));
    auto fur = Material::Colored(Color::Hex(0xcdb49a), "Fur");
    auto cream = Material::Colored(Color::Hex(0xf3e7d6), "Belly");
    auto dark = Material::Colored(Color::Hex(0x2b2220), "Eye");
    auto part = [&](const char* name, std::shared_ptr<platform::Mesh> mesh, std::shared_ptr<Material> mat, glm::vec3 at,
                    glm::vec3 euler = glm::vec3(0)) {
        Object* o = scenes.CreateObject(name, pet);
        o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
        o->GetTransform().SetLocalPosition(at);
        o->GetTransform().SetLocalEulerAngles(euler);
    };
    part("Body", shapes::Ellipsoid({0.055f, 0.05f, 0.07f}), fur, {0, 0.05f, 0.0f});
    part("Head", shapes::Ellipsoid({0.04f, 0.038f, 0.04f}), fur, {0, 0.1f, -0.05f});
    part("Ear_L", shapes::Ellipsoid({0.012f, 0.045f, 0.006f}), fur, {-0.018f, 0.15f, -0.045f}, {0, 0, 12});
    part("Ear_R", shapes::Ellipsoid({0.012f, 0.045f, 0.006f}), fur, {0.018f, 0.15f, -0.045f}, {0, 0, -12});
    part("Muzzle", shapes::Ellipsoid({0.02f, 0.016f, 0.014f}), cream, {0, 0.09f, -0.084f});
    part("Eye_L", shapes::Sphere(0.007f), dark, {-0.022f, 0.108f, -0.078f});
    part("Eye_R", shapes::Sphere(0.007f), dark, {0.022f, 0.108f, -0.078f});
    part("Tail", shapes::Sphere(0.018f), cream, {0, 0.05f, 0.07f});
}

void BuildGarden(SceneManager& scenes) {
    AddSceneSystems(scenes);
    GardenLayoutResult loaded = LoadGardenLayout(DefaultGardenLayoutPath());
    if (loaded.error) platform::log::Error("Garden layout: {}; using the built-in layout", *loaded.error);
    BuildGardenScenery(scenes, loaded.layout);
    BuildGardenCamera(scenes, loaded.layout);
    BuildPlaceholderPet(scenes, loaded.layout);
    // The app-wide object: survives scene changes once the garden first runs.
    Object* app = scenes.CreateObject("NonDestroyedObjects");
    app->AddComponent<NonDestroyedObjects>();
    scenes.CreateObject("ItemManager", app)->AddComponent<ItemManager>();
    scenes.CreateObject("ElapsedTime")->AddComponent<ElapsedTime>();
    Object* condition = scenes.CreateObject("Condition");
    scenes.CreateObject("Stomach", condition)->AddComponent<Stomach>();
    scenes.CreateObject("Feeling", condition)->AddComponent<Feeling>();
    scenes.CreateObject("Birth", condition)->AddComponent<Birth>();
    scenes.CreateObject("Name", condition)->AddComponent<Name>();
    scenes.CreateObject("GrowthSizeLogger", condition)->AddComponent<GrowthSizeLogger>();
    scenes.CreateObject("LovePoint", condition)->AddComponent<LovePoint>();
}

// Placeholder shells: the mini-game boards are not built yet, so these scenes carry only the systems.
void BuildMiniGameShell(SceneManager& scenes) { AddSceneSystems(scenes); }

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
    scenes.RegisterScene(std::string(SceneTypeName(SceneType::Garden)), [&scenes](Scene&) { BuildGarden(scenes); });
    scenes.RegisterScene(std::string(SceneTypeName(SceneType::Puzzle)),
                         [&scenes](Scene&) { BuildMiniGameShell(scenes); });
    scenes.RegisterScene(std::string(SceneTypeName(SceneType::ThreeMatch)),
                         [&scenes](Scene&) { BuildMiniGameShell(scenes); });
}

}  // namespace quill
