// Move: the pet walks to a random spot 1.5 to 4 m away along the navigation mesh, steering itself.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

#include "pet/behaviour/act.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class NavAgent;
}  // namespace quill::platform

namespace quill {

class Move : public Act {
public:
    Move() : Act(50) {}

    // Frames without moving that end a walk (turning on the spot counts).
    static constexpr int StuckFrames = 300;
    // Near enough to the destination to stop.
    static constexpr float ArriveDistance = 0.3f;

    platform::Ref<platform::NavAgent> agent;
    platform::NavPath path;
    glm::vec3 currentPos{0.0f};
    bool isMoving = false;
    glm::vec3 destination{0.0f};  // the last walk's goal (tests, the debug read-out)
    // Set: the next walk goes here instead of a random spot (tests, the debug panel), then it is cleared.
    std::optional<glm::vec3> destinationOverride;

    platform::Routine Play() override;
    platform::Routine Finish() override;
    std::string Description() const override { return "Move"; }

    // World units per second: the pet's size × its scale coefficient × 0.6.
    static float WalkSpeed();

protected:
    void OnFirstRun() override;
};

}  // namespace quill
