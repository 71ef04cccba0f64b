// Particles over their life: the size curve, and the size and colour a particle has at each age; a burst
// falling under gravity comes to rest on its floor.
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine_fixture.h"
#include "platform/render/particles.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace quill::platform {
namespace {

TEST(LifeCurve, IsStraightBetweenKeysAndFlatBeyondThem) {
    const LifeCurve pop{{{0.0f, 0.5f}, {0.2f, 1.0f}, {0.6f, 1.0f}, {1.0f, 0.0f}}};
    const LifeCurve step{{{0.5f, 1.0f}, {0.5f, 3.0f}}};
    struct Case {
        const LifeCurve& curve;
        float life;
        float value;
    } cases[] = {
        {pop, -1.0f, 0.5f}, {pop, 0.0f, 0.5f},   {pop, 0.1f, 0.75f}, {pop, 0.4f, 1.0f},
        {pop, 0.8f, 0.5f},  {pop, 1.0f, 0.0f},   {pop, 2.0f, 0.0f},  {step, 0.0f, 1.0f},
        {step, 0.5f, 1.0f}, {step, 0.51f, 3.0f}, {step, 1.0f, 3.0f}, {LifeCurve{}, 0.3f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.life), c.value, 1e-5f) << c.life;
}

// An effect that shrinks away instead of fading: full colour to its last frame, its size scaled by the curve.
TEST(ParticleSystem, SizeFollowsItsCurveWhileAnOpaqueColourStaysOpaque) {
    testing::Engine engine;
    auto* p = engine.Create("Effect")->AddComponent<ParticleSystem>();
    p->lifetime = 1.0f;
    p->burstOnStart = 3;
    p->gravity = {0, 0, 0};
    p->startSize = p->endSize = 0.2f;
    p->sizeOverLife.keys = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    p->startColor = p->endColor = Color::Hex(0xf7798f);
    p->destroyObjectWhenDone = true;
    engine.Step();
    ASSERT_EQ(p->Particles().size(), 3u);
    // The effect goes with its object in the frame its last particle dies.
    const Ref<ParticleSystem> effect(p);
    float lastSize = 1.0f;
    int frames = 0;
    for (; effect.Get() && frames < 100; ++frames) {
        for (const auto& particle : effect->Particles()) {
            const float life = particle.age / particle.lifetime;
            EXPECT_FLOAT_EQ(effect->ColorOf(particle).a, 1.0f);
            EXPECT_NEAR(effect->SizeOf(particle), life <= 0.5f ? 0.2f : 0.2f * 2.0f * (1.0f - life), 1e-5f);
            lastSize = effect->SizeOf(particle);
        }
        engine.Step();
    }
    EXPECT_NEAR(frames, 29, 1);
    // The last frame drawn shows it one frame away from nothing.
    EXPECT_LT(lastSize, 0.2f * 2.0f * float(testing::Engine::Dt) + 1e-5f);
}

TEST(ParticleSystem, AFloorStopsFallingParticlesWhereTheyLandUntilTheyFade) {
    for (bool withFloor : {false, true}) {
        SCOPED_TRACE(withFloor);
        testing::Engine engine;
        Object* o = engine.Create("Crumbs");
        o->GetTransform().SetPosition({0.0f, 0.1f, 0.0f});
        auto* p = o->AddComponent<ParticleSystem>();
        p->burstOnStart = 12;
        p->lifetime = 2.0f;
        p->speedMin = 0.2f;
        p->speedMax = 0.4f;
        p->spreadDegrees = 60.0f;
        p->gravity = {0.0f, -3.0f, 0.0f};
        p->destroyObjectWhenDone = true;
        if (withFloor) p->floorHeight = 0.02f;
        const Ref<Object> effect = o;

        engine.Step(30);  // long enough to land: up at most 0.4 m/s, 0.08 m to fall
        ASSERT_EQ(p->Particles().size(), 12u);
        std::vector<glm::vec3> landed;
        for (const auto& particle : p->Particles()) {
            if (withFloor) {
                EXPECT_FLOAT_EQ(particle.position.y, 0.02f);
                EXPECT_EQ(particle.velocity, glm::vec3(0.0f)) << "at rest where it landed";
            } else {
                EXPECT_LT(particle.position.y, 0.0f) << "no floor: it falls on";
            }
            landed.push_back(particle.position);
        }
        engine.Step(10);
        if (withFloor) {
            for (size_t i = 0; i < landed.size(); ++i) EXPECT_EQ(p->Particles()[i].position, landed[i]);
        }
        engine.Step(25);  // past the lifetime
        EXPECT_EQ(effect.Get(), nullptr) << "the effect is gone with its last particle";
    }
}

}  // namespace
}  // namespace quill::platform
