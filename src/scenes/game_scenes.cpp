// Assembly of the Garden, Puzzle and ThreeMatch scenes.
#include "scenes/game_scenes.h"

#include <string>

#include "foundation/elapsed_time.h"
#include "foundation/memory_observer.h"
#include "foundation/my_localized_table.h"
#include "foundation/non_destroyed_objects.h"
#include "foundation/resolution_setting.h"
#include "foundation/scene_type.h"
#include "pet/condition/feeling.h"
#include "pet/condition/stomach.h"
#include "platform/scene/scene.h"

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
    // The app-wide object: survives scene changes once the garden first runs.
    scenes.CreateObject("NonDestroyedObjects")->AddComponent<NonDestroyedObjects>();
    scenes.CreateObject("ElapsedTime")->AddComponent<ElapsedTime>();
    Object* condition = scenes.CreateObject("Condition");
    scenes.CreateObject("Stomach", condition)->AddComponent<Stomach>();
    scenes.CreateObject("Feeling", condition)->AddComponent<Feeling>();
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
