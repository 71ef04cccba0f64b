// TweenManager: the world's tweens and sequences, advanced once per frame, and generic value tweens.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/color.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"

namespace quill::platform {

class World;

// Values a generic tween can animate. Quaternions interpolate along the shortest arc (slerp); relative
// quaternion end values are rotations applied after the start one (start * end).
template <typename T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4> || std::is_same_v<T, Color> ||
    std::is_same_v<T, glm::quat>;

// Owned by the World; App calls Update in step 5 of every frame (see the timing rules in tween.h).
class TweenManager {
public:
    explicit TweenManager(World& world);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    World& GetWorld() const { return world_; }

    // Animates a value from what `getter` returns when the tween starts to `endValue`, writing it with
    // `setter` each step. `target` (optional) kills the tween when destroyed; give one whenever the
    // setter touches an object. Widget shortcuts (alphas, fill amounts, slider values) are built on this.
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration,
             Object* target = nullptr);

    // A tween with its own curve: `begin` reads start values when the delay is over (told whether the
    // tween is relative), `apply` shows progress u: 0 at the start, 1 at the end, past 1 for incremental
    // loops; eases such as OutBack overshoot. Shortcuts with a shape of their own are built on this.
    Tween Custom(float duration, std::function<void(bool relative)> begin,
                 std::function<void(double u)> apply, Object* target = nullptr);

    Sequence CreateSequence();

    // Advances every playing tween that no sequence drives, in creation order.
    void Update(double scaledDelta, double unscaledDelta);

    // Kills (or completes) every tween; returns how many.
    int KillAll(bool complete = false);
    // Kills (or completes) the tweens whose target is `target` or one of its components.
    int KillTweensOf(const Object& target, bool complete = false);

    // Living tweens and sequences not inside a sequence.
    size_t ActiveCount() const;

private:
    friend class Tween;
    friend class Sequence;

    Tween Adopt(std::shared_ptr<detail::TweenCore> core, Object* target);
    void Track(detail::TweenCore& core, Object* object, Component* component);
    void DropTarget(const void* key, bool isComponent);

    World& world_;
    std::vector<std::shared_ptr<detail::TweenCore>> active_;
    std::vector<std::shared_ptr<detail::TweenCore>> pending_;  // created while Update runs
    std::unordered_map<const void*, std::vector<std::weak_ptr<detail::TweenCore>>> byTarget_;
    bool updating_ = false;
    int objectDestroyedId_ = 0;
    int componentDestroyedId_ = 0;
};

extern template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float,
                                              float, Object*);
extern template Tween TweenManager::To<int>(std::function<int()>, std::function<void(int)>, int, float,
                                            Object*);
extern template Tween TweenManager::To<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>,
                                                  glm::vec2, float, Object*);
extern template Tween TweenManager::To<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>,
                                                  glm::vec3, float, Object*);
extern template Tween TweenManager::To<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>,
                                                  glm::vec4, float, Object*);
extern template Tween TweenManager::To<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                              float, Object*);
extern template Tween TweenManager::To<glm::quat>(std::function<glm::quat()>, std::function<void(glm::quat)>,
                                                  glm::quat, float, Object*);

}  // namespace quill::platform
