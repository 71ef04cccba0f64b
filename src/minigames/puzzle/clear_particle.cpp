// The clear's burst, drawn as UI sparks.
#include "minigames/puzzle/clear_particle.h"

#include <cmath>

#include "platform/random/random.h"
#include "platform/routine/routine.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {

// Runs a routine that sends out waves of short-lived UI sparks as children of this object, each
// moved by tweens that end in its own destruction. Play begins with Stop, so a restart drops the
// running routine and the sparks still in flight before the new one starts. The playing flag falls
// when the routine has run out or Stop is called.
void ClearParticle::Play() {
    Stop();
    playing_ = true;
    StartRoutine(Burst());
}

void ClearParticle::Stop() {
    StopAllRoutines();
    playing_ = false;
    for (const auto& child : GetObject().Children()) platform::Destroy(child.get());
}

platform::Routine ClearParticle::Burst() {
    for (int i = 0; i < Waves; ++i) {
        Wave();
        // The wait follows the last wave too, so the burst counts as playing for 3 x 1.2 = 3.6
        // seconds. A spark of the last wave can live 1.4 seconds and so outlast the flag by up to
        // 0.2.
        co_await platform::Wait::Seconds(WaveSeconds);
    }
    playing_ = false;
}

void ClearParticle::Wave() {
    platform::Random& random = GetWorld().Rng();
    for (int i = 0; i < SparksPerWave; ++i) {
        platform::Object* spark = GetWorld().Scenes().CreateObject("spark", &GetObject());
        auto* rect = spark->AddComponent<platform::RectTransform>();
        const float size = random.Range(48.0f, 96.0f);
        rect->sizeDelta = {size, size};
        auto* image = spark->AddComponent<platform::Image>();
        if (!sprites.empty()) image->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
        image->raycastTarget = false;
        // Each spark gets a random angle within its own slice of the circle, so a wave is uneven
        // but leaves no side empty. With 18 sparks a slice is 20 degrees: spark 3 with a random
        // value of 0.5 flies at 70 degrees.
        const float angle = 6.2831853f * (static_cast<float>(i) + random.Value()) / SparksPerWave;
        const float reach = random.Range(260.0f, 520.0f);
        const float seconds = random.Range(0.9f, 1.4f);
        platform::Transform& t = spark->GetTransform();
        platform::DoLocalMove(t, glm::vec3(std::cos(angle) * reach, std::sin(angle) * reach, 0.0f), seconds)
            .SetEase(platform::Ease::OutCubic)
            .SetTarget(spark);
        platform::DoLocalRotate(t, glm::vec3(0.0f, 0.0f, random.Range(-240.0f, 240.0f)), seconds,
                                platform::RotateMode::FastBeyond360)
            .SetTarget(spark);
        // The fade lasts as long as the move and the turn, so its end is where the spark can go.
        // The callback holds a Ref because Stop may have destroyed the spark first.
        platform::DoFade(*image, 0.0f, seconds)
            .SetEase(platform::Ease::InQuad)
            .SetTarget(spark)
            .OnComplete([spark = platform::Ref<platform::Object>(spark)] { platform::Destroy(spark.Get()); });
    }
}

}  // namespace quill
