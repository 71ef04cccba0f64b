// Assembling progression's objects.
#include "progression/progression_assembly.h"

#include "assembly/scene_assembly.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/text_label.h"
#include "progression/item_manager.h"
#include "progression/level_ui.h"
#include "progression/love_point.h"

namespace quill {

void AssembleLevelUI(SceneAssembly& assembly) {
    platform::Object* header = assembly.Layer("HeaderCanvas");
    platform::Object* label = assembly.Layer("levelText");
    if (!header || !label) return;
    header->AddComponent<LevelUI>()->levelText = label->GetComponent<platform::TextLabel>();
}

void AssembleItemManager(SceneAssembly& assembly) {
    assembly.scenes.CreateObject("ItemManager", assembly.Layer("NonDestroyedObjects"))
        ->AddComponent<ItemManager>();
}

void AssembleLovePoint(SceneAssembly& assembly) {
    assembly.scenes.CreateObject("LovePoint", assembly.Layer("Condition"))->AddComponent<LovePoint>();
}

}  // namespace quill
