// The flying sprites' pool and flights.
#include "progression/point_get_animation_controller.h"

#include <algorithm>

#include "garden_ui/command_canvas.h"
#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {

// Builds a pool of sprites and flies them to a target, calling back as they land.
// PlayPointGetAnimation takes sprites from the front of the queue, moves them to the command layer
// and tweens them; on landing they return to this object and to the back of the queue. Drawn and
// undrawn points alike are counted by Land, in an Animation shared by that call's tweens.
void PointGetAnimationController::OnFirstRun() {
    StartRoutine(FillPool());
}

// One a frame, so the pool costs no single frame much.
platform::Routine PointGetAnimationController::FillPool() {
    // Counts sprites built, not sprites idle: flights may take some out of the queue while it
    // fills, and the total must still stop at maxPoint.
    while (built_ < maxPoint) {
        platform::Object* point = GetWorld().Scenes().Instantiate(pointTemplate, &GetObject());
        point->SetActive(false);
        pointObjectQueue.push_back(point);
        ++built_;
        co_await platform::Wait::Frame();
    }
}

void PointGetAnimationController::PlayPointGetAnimation(int amount, std::shared_ptr<platform::Sprite> sprite,
                                                        glm::vec2 target, std::function<void()> eachComplete,
                                                        std::function<void()> allComplete) {
    // Shared because the tweens finish long after this call has returned; each holds the counters
    // and callbacks alive.
    auto animation = std::make_shared<Animation>();
    animation->amount = std::clamp(amount, 0, maxPoint);
    animation->OnEachComplete = std::move(eachComplete);
    animation->OnAllComplete = std::move(allComplete);
    // With nothing to land, Land would never run, so the final callback is called here.
    if (animation->amount == 0) {
        if (animation->OnAllComplete) animation->OnAllComplete();
        return;
    }
    CommandCanvas* command = CommandCanvas::TryInst();
    auto* layer = command ? command->GetObject().GetComponent<platform::RectTransform>() : nullptr;
    auto geometry = layer ? layer->Geometry() : std::nullopt;
    auto* startRect = command && command->pointAnimStartPosition
                          ? command->pointAnimStartPosition->GetComponent<platform::RectTransform>()
                          : nullptr;
    // Positions as offsets from the command layer's centre, where the sprites are anchored (canvas units).
    auto fromCentre = [&](glm::vec2 window) -> std::optional<glm::vec2> {
        auto local = geometry->WindowToLocal(window);
        if (!local) return std::nullopt;
        return *local - geometry->rect.Center();
    };
    // Stays empty when the layer, its geometry or the conversion is missing; the loop then counts
    // the points without drawing them.
    std::optional<glm::vec2> to = geometry ? fromCentre(target) : std::nullopt;
    std::optional<glm::vec2> from =
        geometry && startRect ? fromCentre(startRect->WindowRect().Center()) : std::nullopt;
    const float width = layer ? layer->Size().x : 0.0f;
    platform::Random& rng = GetWorld().Rng();
    platform::Ref<PointGetAnimationController> self = this;
    for (int i = 0; i < animation->amount; ++i) {
        platform::Object* point = nullptr;
        // A reference whose object is gone yields null and is dropped for good, and the search
        // goes on to the next.
        while (!pointObjectQueue.empty() && !point) {
            point = pointObjectQueue.front().Get();
            pointObjectQueue.pop_front();
        }
        auto* rect = point ? point->GetComponent<platform::RectTransform>() : nullptr;
        if (!rect || !from || !to) {
            if (point) pointObjectQueue.push_back(point);
            // Lands within this call, so callbacks can run before PlayPointGetAnimation returns.
            Land(animation);
            continue;
        }
        if (auto* image = point->GetComponent<platform::Image>()) {
            // A picture brings its own colours; the template's tint is only for the plain stand-in.
            if (sprite) image->color = platform::Color::White();
            image->sprite = sprite;
        }
        point->SetParent(&command->GetObject(), false);
        point->SetActive(true);
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        // With a spread of 0.25 and a layer 1000 wide, starts scatter up to 250 either side, all
        // at the same height.
        rect->anchoredPosition = *from + glm::vec2(rng.Range(-spread, spread) * width, 0.0f);
        const float duration = rng.Range(minAnimDuration, maxAnimDuration);
        platform::Ref<platform::Object> flying = point;
        platform::DoAnchorPos(*rect, *to, duration)
            .SetEase(platform::Ease::InBack)
            .OnComplete([self, flying, animation] {
                PointGetAnimationController* controller = self.Get();
                platform::Object* landed = flying.Get();
                // With the controller gone, neither the count nor the callbacks go on.
                if (!controller) return;
                if (landed) {
                    landed->SetActive(false);
                    landed->SetParent(&controller->GetObject(), false);
                    // Back in the queue before Land, so a callback that starts another animation
                    // can already use this sprite.
                    controller->pointObjectQueue.push_back(landed);
                }
                controller->Land(animation);
            });
    }
}

void PointGetAnimationController::Land(const std::shared_ptr<Animation>& animation) {
    ++animation->landed;
    if (animation->OnEachComplete) animation->OnEachComplete();
    // The amount is the clamped one, so a request for 300 completes at the 210th landing, after
    // that landing's own callback.
    if (animation->landed == animation->amount && animation->OnAllComplete) animation->OnAllComplete();
}

}  // namespace quill
