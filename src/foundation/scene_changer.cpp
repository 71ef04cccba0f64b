// Scene switching through the world's scene manager.
#include "foundation/scene_changer.h"

#include <string>

#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill {

void SceneChanger::ChangeScene(SceneType type) {
    platform::World::Current()->Scenes().LoadScene(std::string(platform::EnumName(type)));
}

}  // namespace quill
