// Particles through the frame loop: a burst falls under gravity, comes to rest on its floor and the one-shot
// effect removes itself once the last particle has faded.
#include "platform/render/particles.h"

#include <vector>

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine_fixture.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/transform.h"

namespace quill {
namespace {

TEST(Particles, AFloorStopsFallingParticlesWhereTheyLandUntilTheyFade) {
    for (bool withFloor : {false, true}) {
        SCOPED_TRACE(withFloor);
        testing::Engine engine;
        platform::Object* o = engine.Create("Crumbs");
        o->GetTransform().SetPosition({0.0f, 0.1f, 0.0f});
        auto* p = o->AddComponent<platform::ParticleSystem>();
        p->burstOnStart = 12;
        p->lifetime = 2.0f;
        p->speedMin = 0.2f;
        p->speedMax = 0.4f;
        p->spreadDegrees = 60.0f;
        p->gravity = {0.0f, -3.0f, 0.0f};
        p->destroyObjectWhenDone = true;
        if (withFloor) p->floorHeight = 0.02f;
        const platform::Ref<platform::Object> effect = o;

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
}  // namespace quill
