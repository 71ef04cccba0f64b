// A bare engine for engine tests: a world on a fake clock and the frame loop, no game scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/time/device_clock.h"

namespace quill::testing {

struct Engine {
    static constexpr double Dt = 1.0 / 30.0;

    platform::World world{[] {
        platform::WorldOptions o;
        o.clock = std::make_unique<platform::FakeClock>(1'800'000'000);
        o.randomSeed = 11;
        return o;
    }()};
    platform::App app{world};

    platform::SceneManager& Scenes() { return world.Scenes(); }
    platform::Object* Create(const std::string& name, platform::Object* parent = nullptr) {
        return world.Scenes().CreateObject(name, parent);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Frame(Dt);
    }
    int64_t Frame() const { return world.Time().frameCount; }
};

// An ordered record of what happened, for checking hook and step order.
struct Trace {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
};

}  // namespace quill::testing
