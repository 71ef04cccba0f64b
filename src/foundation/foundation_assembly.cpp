// Assembling the foundation's objects.
#include "foundation/foundation_assembly.h"

#include "assembly/scene_assembly.h"
#include "foundation/elapsed_time.h"
#include "foundation/memory_observer.h"
#include "foundation/my_localized_table.h"
#include "foundation/non_destroyed_objects.h"
#include "foundation/resolution_setting.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace quill {

// Each function creates one named object and attaches its components, whose own callbacks do the
// later work. AddSceneSystems needs only the scene manager, and AssembleSceneSystems forwards to
// it for callers that hold a SceneAssembly.
void AddSceneSystems(platform::SceneManager& scenes) {
    platform::Object* systems = scenes.CreateObject("SceneSystems");
    systems->AddComponent<ResolutionSetting>();
    systems->AddComponent<MemoryObserver>();
    systems->AddComponent<MyLocalizedTable>();
}

void AssembleSceneSystems(SceneAssembly& assembly) {
    AddSceneSystems(assembly.scenes);
}

// Creating the object does not yet make it survive; NonDestroyedObjects marks it in its
// OnFirstRun.
void AssembleSurvivingObjects(SceneAssembly& assembly) {
    assembly.scenes.CreateObject("NonDestroyedObjects")->AddComponent<NonDestroyedObjects>();
}

// Building this writes no timestamp, so the previous departure time stays readable.
void AssembleElapsedTime(SceneAssembly& assembly) {
    assembly.scenes.CreateObject("ElapsedTime")->AddComponent<ElapsedTime>();
}

}  // namespace quill
