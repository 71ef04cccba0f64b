// FlightFlock and FlightMotion: the butterflies and birds moving over the garden, each on its own
// FlightPath through one shared FlightSpace that follows the rabbit, the camera and the garden's objects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collection/flight/flight_path.h"
#include "collection/flight/flight_space.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill {

// On each flight object: how it flies and the wing objects it beats.
class FlightMotion : public platform::Component {
public:
    FlightStyle style;
    uint32_t seed = 1;
    platform::Ref<platform::Object> wingLeft, wingRight;  // the wings reach out along +x and -x
    platform::Ref<platform::Object> body;                 // pitched and banked under the root's yaw

    // Set while it flies; dropped when it is hidden, so it starts afresh when shown again.
    std::optional<FlightPath> path;
};

// On the flight objects' parent: steps every shown FlightMotion among its children each frame.
class FlightFlock : public platform::Component {
public:
    // Bounds within the hedge; obstacles come from these scenery objects (by name) and the revealed
    // garden objects, perches from the scenery's LandingSpots.
    FlightSpace space;
    platform::Ref<platform::Object> scenery;
    std::vector<std::string> obstacleNames;
    // Seconds between gatherings of the garden's objects (one is revealed now and then).
    static constexpr double GatherInterval = 1.0;

    // Gathers the obstacles and perches again at once (tests move things about).
    void GatherGarden();
    // One frame's work, `dt` seconds on: what the frame hook does.
    void Advance(float dt);
    const std::vector<uint8_t>& ClaimedPerches() const { return claimed_; }

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    void UpdateMovers(float dt);
    void StartFlying(FlightMotion& motion);
    void Apply(FlightMotion& motion);

    std::vector<platform::Ref<FlightMotion>> motions_;
    std::vector<uint8_t> claimed_;
    std::vector<FlightKeepOut> previousKeepOuts_;
    double sinceGather_ = 0.0;
    uint32_t startSeed_ = 0;
};

}  // namespace quill
