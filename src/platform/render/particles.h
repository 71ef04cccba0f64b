// CPU particle effects: bursts and steady emission of camera-facing quads with size and colour over life.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/color.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace quill::platform {

// A factor over a particle's life (0 at birth, 1 at its end): straight lines between keys, flat before the
// first and after the last. No keys: 1 throughout.
struct LifeCurve {
    struct Key {
        float life;
        float value;
    };
    std::vector<Key> keys;  // in order of life

    float Evaluate(float life) const;
};

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
    };

    std::shared_ptr<Sprite> sprite;  // nullptr: soft round dots
    float lifetime = 1.0f;
    float speedMin = 0.5f, speedMax = 1.5f;
    glm::vec3 direction{0, 1, 0};
    float spreadDegrees = 45.0f;
    glm::vec3 gravity{0, -1.0f, 0};
    // Particles that fall to this height stop there and rest until they fade (crumbs on the ground).
    std::optional<float> floorHeight;
    float startSize = 0.1f, endSize = 0.0f;
    // Scales the start-to-end size: an effect that should stay opaque can shrink away instead of fading,
    // which keeps its own colours over whatever lies behind it.
    LifeCurve sizeOverLife;
    Color startColor = Color::White(), endColor = Color::White().WithAlpha(0.0f);
    float ratePerSecond = 0.0f;  // steady emission
    int maxParticles = 256;
    bool playOnStart = false;
    int burstOnStart = 0;
    // One-shot effects remove their object once the last particle has faded.
    bool destroyObjectWhenDone = false;
    // Drawn over the scene, whatever stands in front, and without fog (touch feedback placed far in front
    // of the camera).
    bool drawOnTop = false;

    void Emit(int count);
    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    void Clear() { particles_.clear(); }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitCarry_ = 0.0f;
};

}  // namespace quill::platform
