// Particle emission and simulation on the frame delta.
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill::platform {

// Spawns particles in a cone around a direction, moves them by the frame delta and derives their
// size and colour from age as a fraction of lifetime. In a frame, emission comes first, so new
// particles also move and age in it; expired ones are then erased, and last comes the check that
// may destroy the object. Bursts and steady emission share one spawning routine and therefore the
// same particle limit.
float LifeCurve::Evaluate(float life) const {
    if (keys.empty()) return 1.0f;
    if (life <= keys.front().life) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (life > b.life) continue;
        const float span = b.life - a.life;
        // Keys (0, 1) and (0.5, 3) at life 0.25 give 1 + 2 * 0.25 / 0.5 = 2.
        return span > 0.0f ? a.value + (b.value - a.value) * (life - a.life) / span : b.value;
    }
    return keys.back().value;
}

void ParticleSystem::OnFirstRun() {
    if (playOnStart) playing_ = true;
    if (burstOnStart > 0) Emit(burstOnStart);
}

void ParticleSystem::Emit(int count) {
    Random& rng = GetWorld().Rng();
    glm::vec3 origin = GetTransform().Position();
    glm::vec3 dir = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    // The cross product with the y axis shrinks towards zero for a nearly vertical direction, so
    // the x axis stands in there.
    glm::vec3 side =
        std::abs(dir.y) < 0.99f ? glm::normalize(glm::cross(dir, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
    glm::vec3 up = glm::cross(side, dir);
    float spread = glm::radians(spreadDegrees);
    // The limit cuts a burst short: with 250 of 256 alive, a request for 10 adds 6.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        float tilt = rng.Range(0.0f, spread);
        float turn = rng.Range(0.0f, glm::two_pi<float>());
        glm::vec3 d = dir * std::cos(tilt) + (side * std::cos(turn) + up * std::sin(turn)) * std::sin(tilt);
        particles_.push_back({origin, d * rng.Range(speedMin, speedMax), 0.0f, lifetime});
    }
}

void ParticleSystem::OnFrame() {
    float dt = static_cast<float>(GetWorld().Time().deltaTime);
    if (playing_ && ratePerSecond > 0) {
        // The fraction is carried over so that low rates still emit: 30 per second at 1/60 s adds
        // 0.5, one particle every second frame. Particles refused by the limit are not owed later.
        emitCarry_ += ratePerSecond * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
    }
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Gravity pulls again next frame, but this clamp repeats, so under vertical gravity the
        // particle stays where it landed.
        if (floorHeight && p.position.y < *floorHeight) {
            p.position.y = *floorHeight;
            p.velocity = glm::vec3(0.0f);
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // A playing system counts as alive even while empty, so a pause between emissions does not
    // remove the object.
    if (destroyObjectWhenDone && !IsAlive()) Destroy(&GetObject());
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // The small minimum avoids dividing by a zero lifetime.
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-6f), 0.0f, 1.0f);
    return (startSize + (endSize - startSize) * t) * sizeOverLife.Evaluate(t);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / std::max(p.lifetime, 1e-6f), 0.0f, 1.0f);
    return Lerp(startColor, endColor, t);
}

}  // namespace quill::platform
