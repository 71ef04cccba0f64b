// PointGetAnimationController: a pool of small sprites that fly from the point-start position to a target
// when points are gained (hearts into the level gauge, pieces into the puzzle button).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill::platform {
class Object;
struct Sprite;
}  // namespace quill::platform

namespace quill {

// Each animation keeps its own callbacks and count. A sprite the pool cannot supply (still filling, or
// every sprite in flight) is not drawn, but it still counts as landed at once: its each-complete callback
// runs then, so every animation's all-complete callback runs and a gauge fed by it always ends right.
class PointGetAnimationController : public platform::SingletonComponent<PointGetAnimationController> {
public:
    // One flying sprite: an image with a rect transform.
    platform::Template pointTemplate;
    std::deque<platform::Ref<platform::Object>> pointObjectQueue;
    // Horizontal scatter of the start points, as a fraction of the canvas's width either side.
    float spread = 0.25f;
    float minAnimDuration = 1.0f;
    float maxAnimDuration = 1.5f;
    int maxPoint = 210;

    // `target` in window pixels. At most maxPoint sprites; either callback may be empty.
    void PlayPointGetAnimation(int amount, std::shared_ptr<platform::Sprite> sprite, glm::vec2 target,
                               std::function<void()> eachComplete, std::function<void()> allComplete);
    // Sprites built so far and idle now.
    int PooledCount() const { return static_cast<int>(pointObjectQueue.size()); }
    int BuiltCount() const { return built_; }

protected:
    void OnFirstRun() override;

private:
    struct Animation {
        int amount = 0;
        int landed = 0;
        // This animation's own lists: one callback each, so a landing of another animation never steps it.
        std::function<void()> OnEachComplete;
        std::function<void()> OnAllComplete;
    };
    platform::Routine FillPool();
    void Land(const std::shared_ptr<Animation>& animation);
    int built_ = 0;
};

}  // namespace quill
