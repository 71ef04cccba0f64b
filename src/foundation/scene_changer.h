// SceneChanger: switches to another of the game's scenes.
#pragma once

#include "foundation/scene_type.h"

namespace quill {

class SceneChanger {
public:
    // Replaces the loaded scene at the end of the frame; objects marked as surviving stay.
    static void ChangeScene(SceneType type);
};

}  // namespace quill
