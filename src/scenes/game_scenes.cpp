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
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "progression/item_manager.h"
#include "progression/love_point.h"
#include "scenes/garden_layout.h"
#include "scenes/garden_scenery.h"
#include "scenes/garden_screen.h"
#include "scenes/pet_assembly.h"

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

void BuildGarden(SceneManager& scenes) {
    AddSceneSystems(scenes);
    GardenLayoutResult loaded = LoadGardenLayout(DefaultGardenLayoutPath());
    if (loaded.error) platform::log::Error("Garden layout: {}; using the built-in layout", *loaded.error);
    BuildGardenScenery(scenes, loaded.layout);
    BuildGardenCamera(scenes, loaded.layout);
    BuildPet(scenes, loaded.layout);
    BuildGardenScreen(scenes);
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
void BuildMiniGameShell(SceneManager& scenes) {
    AddSceneSystems(scenes);
}

}  // namespace

void RegisterGameScenes(SceneManager& scenes) {
    scenes.RegisterScene(std::string(platform::EnumName(SceneType::Garden)),
                         [&scenes](Scene&) { BuildGarden(scenes); });
    scenes.RegisterScene(std::string(platform::EnumName(SceneType::Puzzle)),
                         [&scenes](Scene&) { BuildMiniGameShell(scenes); });
    scenes.RegisterScene(std::string(platform::EnumName(SceneType::ThreeMatch)),
                         [&scenes](Scene&) { BuildMiniGameShell(scenes); });
}

}  // namespace quill
