// FlightPath: one butterfly's or bird's way through the garden's air: smooth legs between chosen points,
// wing beats, and now and then a landing on a flower or a post, kept clear of all a FlightSpace holds.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include <glm/vec3.hpp>

#include "collection/flight/flight_space.h"

namespace quill {

// How a kind of flyer flies.
struct FlightStyle {
    float speed = 0.5f;                         // metres a second along a leg
    float cruiseLow = 0.3f, cruiseHigh = 1.0f;  // heights of the points between legs
    float legShort = 0.5f, legLong = 1.5f;      // metres from one point to the next
    float wingBeatsPerSecond = 6.0f;
    float flutter = 0.0f;  // metres of the butterfly's bobbing and weaving about its curve
    float margin = 0.12f;  // kept from obstacles, keep-outs and bounds (the flutter included)
    Perch::Kind perchKind = Perch::Kind::Flower;
    float perchChance = 0.3f;                         // per leg
    float perchShortest = 3.0f, perchLongest = 9.0f;  // seconds
    float perchReach = 3.5f;                          // metres to the farthest perch it heads for
    float viewDepth = 1.0f;  // how far into the camera's wedge it goes to be seen (1: all of it)
    float flapSeconds = 0.0f,
          glideSeconds = 0.0f;       // a bird's flapping and gliding in turn; 0: always flapping
    float startledDistance = 0.35f;  // a perched one flies off when a keep-out comes this close

    static FlightStyle Butterfly();
    static FlightStyle Bird();
};

// Where a flyer is and how it holds itself this frame.
struct FlightPose {
    glm::vec3 position{0.0f};
    float yaw = 0.0f;        // radians about +y, 0 facing +z
    float pitch = 0.0f;      // radians, nose up positive
    float bank = 0.0f;       // radians, into the turn
    float wing = 0.0f;       // radians each wing is raised from level (negative: below)
    float wingSweep = 0.0f;  // radians each wing is swept back along the body (folded when perched)
    bool perched = false;
};

class FlightPath {
public:
    enum class Phase { Flying, Descending, Perched };

    FlightPath(FlightStyle style, uint32_t seed);

    // Starts at `position`, flying, with a first leg chosen from there.
    void Start(const FlightSpace& space, const glm::vec3& position);
    // Starts sitting on a free perch of its kind, if one is clear; false (and nothing changed) otherwise.
    bool StartPerched(const FlightSpace& space, std::vector<uint8_t>& claimed);
    // Moves on by `dt` seconds. `claimed` (one flag a perch of `space`) keeps two flyers off one perch.
    void Step(float dt, const FlightSpace& space, std::vector<uint8_t>& claimed);

    const FlightPose& Pose() const { return pose_; }
    Phase GetPhase() const { return phase_; }
    const FlightStyle& Style() const { return style_; }
    // The perch taken or headed for, or -1.
    int PerchIndex() const { return perch_; }
    // The perch it sits on, heads for or has just left (while still within reach of it), or null.
    const glm::vec3* NearPerch() const { return hasPerch_ ? &perchAt_ : nullptr; }

private:
    struct Leg {
        glm::vec3 p0{0.0f}, v0{0.0f}, p1{0.0f}, v1{0.0f};
        float duration = 1.0f;
        glm::vec3 At(float s) const;
        glm::vec3 VelocityAt(float s) const;
    };

    float Uniform(float lo, float hi);
    glm::vec3 Velocity() const;
    // The least clearance along the leg, the keep-outs foreseen where they will be; once it is below
    // `enough` it stops looking and returns a value below `enough` (not the least). Near `perch` only the
    // keep-outs count.
    float LegClearance(const Leg& leg, const FlightSpace& space, const glm::vec3* perch, float enough) const;
    bool LegIsClear(const Leg& leg, const FlightSpace& space, float margin, const glm::vec3* perch) const {
        return LegClearance(leg, space, perch, margin) >= margin;
    }
    // A new leg from where it is now; false when none is clear, leaving it hovering.
    bool PlanLeg(const FlightSpace& space, std::vector<uint8_t>& claimed, bool startled);
    bool PlanLanding(const FlightSpace& space, std::vector<uint8_t>& claimed);
    void TakeOff(const FlightSpace& space);
    void Release(std::vector<uint8_t>& claimed);
    void UpdatePose(float dt);

    FlightStyle style_;
    std::mt19937 rng_;
    Phase phase_ = Phase::Flying;
    Leg leg_;
    float legTime_ = 0.0f;
    bool landingLeg_ = false;  // the leg ends over the perch, then the descent
    int perch_ = -1;
    bool hasPerch_ = false;
    glm::vec3 perchAt_{0.0f};
    float perchedFor_ = 0.0f;
    float flapClock_ = 0.0f;
    float wingPhase_ = 0.0f;
    float clock_ = 0.0f;
    float startleCooldown_ = 0.0f;
    float flutterScale_ = 1.0f;
    float heading_ = 0.0f;
    FlightPose pose_;
};

}  // namespace quill
