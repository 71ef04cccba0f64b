// GardenObject and GardenObjectController: the garden's stages, shown up to the level, and the short show
// that reveals the next one after a level-up.
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill::platform {
class Object;
class Transform;
}  // namespace quill::platform

namespace quill {

class GardenCamera;

// One stage of the garden, on the stage's object.
class GardenObject : public platform::Component {
public:
    // The point the show camera looks at and where the heart effect plays.
    platform::Object* center = nullptr;

    platform::Transform& GetCenter() const;
};

class GardenObjectController : public platform::SingletonComponent<GardenObjectController> {
public:
    static constexpr float CameraOffset = 8.0f;
    static constexpr float PlayerCameraReturnSeconds = 2.0f;
    static constexpr double RevealDelay = 0.5;
    static constexpr double ShowSeconds = 5.0;

    // In unlocking order: index i is shown from level i + 1 on.
    std::vector<platform::Ref<GardenObject>> gardenObjects;
    platform::Template heartEffectTemplate;
    platform::Ref<platform::Object> heartEffect;
    platform::Ref<GardenCamera> gardenCamera;
    platform::Ref<platform::Object> safePosition;

    // Shows the object of the level just reached, with its camera shot, over 5.5 s. A level past the last
    // object has nothing to reveal: the show ends at once, so the reward still comes.
    platform::Routine ActivateGardenObject(int level);
    void ActivateGardenCamera(int objectId);
    // Objects 0 .. level - 1 shown, the rest hidden, and the walkable area rebuilt.
    void ShowObjectsForLevel(int level);
    bool IsShowing() const { return isShowing_; }

protected:
    void OnFirstRun() override;

private:
    GardenObject* ObjectAt(int index) const;
    bool isShowing_ = false;
};

}  // namespace quill
