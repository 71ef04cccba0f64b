// Legs are cubic Hermite curves: each starts with the velocity the last one ended with, so the way is
// smooth however often it is re-planned. A leg is taken only when samples along it keep the style's margin.
#include "collection/flight/flight_path.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace quill {
namespace {

constexpr float TwoPi = glm::two_pi<float>();
// Samples along a leg: at least this many, and no further apart than SampleSpacing metres, so a leg
// cannot cut the corner of a box between two of them.
constexpr int LegSamples = 10;
constexpr float SampleSpacing = 0.08f;
constexpr int LegTries = 10;
// Seconds looked ahead along the leg for something that moves into the way.
constexpr float LookAhead = 0.8f;
// What a perch may have close by (the flower's own bed, the post under it) without spoiling the landing.
constexpr float PerchReach = 0.2f;
constexpr float DescentSeconds = 0.8f;
constexpr float StartleCooldown = 0.4f;

float WrapAngle(float a) {
    while (a > glm::pi<float>()) a -= TwoPi;
    while (a < -glm::pi<float>()) a += TwoPi;
    return a;
}

glm::vec3 Horizontal(const glm::vec3& v) {
    return {v.x, 0.0f, v.z};
}

}  // namespace

FlightStyle FlightStyle::Butterfly() {
    FlightStyle s;
    s.speed = 0.42f;
    // Low over the lawn, where the camera at the rabbit's height sees them.
    s.cruiseLow = 0.1f;
    s.cruiseHigh = 0.34f;
    s.legShort = 0.3f;
    s.legLong = 0.9f;
    s.wingBeatsPerSecond = 5.5f;
    s.flutter = 0.025f;
    s.margin = 0.12f;
    s.perchKind = Perch::Kind::Flower;
    s.perchChance = 0.2f;
    s.perchShortest = 2.5f;
    s.perchLongest = 7.0f;
    s.perchReach = 1.3f;
    s.viewDepth = 0.4f;
    s.startledDistance = 0.35f;
    return s;
}

FlightStyle FlightStyle::Bird() {
    FlightStyle s;
    s.speed = 1.5f;
    s.cruiseLow = 0.25f;
    s.cruiseHigh = 0.8f;
    s.legShort = 1.4f;
    s.legLong = 3.2f;
    s.wingBeatsPerSecond = 4.5f;
    s.flutter = 0.0f;
    s.margin = 0.2f;
    s.perchKind = Perch::Kind::Post;
    s.perchChance = 0.25f;
    s.perchShortest = 4.0f;
    s.perchLongest = 11.0f;
    s.flapSeconds = 0.9f;
    s.glideSeconds = 0.7f;
    s.startledDistance = 0.6f;
    return s;
}

glm::vec3 FlightPath::Leg::At(float s) const {
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * p0 + (s3 - 2 * s2 + s) * duration * v0 + (-2 * s3 + 3 * s2) * p1 +
           (s3 - s2) * duration * v1;
}

glm::vec3 FlightPath::Leg::VelocityAt(float s) const {
    const float s2 = s * s;
    return ((6 * s2 - 6 * s) * p0 + (3 * s2 - 4 * s + 1) * duration * v0 + (-6 * s2 + 6 * s) * p1 +
            (3 * s2 - 2 * s) * duration * v1) /
           duration;
}

FlightPath::FlightPath(FlightStyle style, uint32_t seed) : style_(style), rng_(seed) {
    wingPhase_ = Uniform(0.0f, TwoPi);
    flapClock_ = Uniform(0.0f, style_.flapSeconds + style_.glideSeconds);
    heading_ = Uniform(-glm::pi<float>(), glm::pi<float>());
}

float FlightPath::Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

glm::vec3 FlightPath::Velocity() const {
    if (phase_ == Phase::Perched) return glm::vec3(0.0f);
    return leg_.VelocityAt(std::min(legTime_ / leg_.duration, 1.0f));
}

void FlightPath::Start(const FlightSpace& space, const glm::vec3& position) {
    phase_ = Phase::Flying;
    perch_ = -1;
    landingLeg_ = false;
    leg_ = Leg{position, glm::vec3(0.0f), position, glm::vec3(0.0f), 0.5f};
    legTime_ = leg_.duration;
    pose_.position = position;
    std::vector<uint8_t> none(space.perches.size(), 0);
    if (!PlanLeg(space, none, false)) legTime_ = 0.0f;
    UpdatePose(0.0f);
}

bool FlightPath::StartPerched(const FlightSpace& space, std::vector<uint8_t>& claimed) {
    for (int attempt = 0; attempt < 12 && !space.perches.empty(); ++attempt) {
        const int i = std::uniform_int_distribution<int>(0, static_cast<int>(space.perches.size()) - 1)(rng_);
        const Perch& perch = space.perches[static_cast<size_t>(i)];
        if (perch.kind != style_.perchKind || claimed[static_cast<size_t>(i)]) continue;
        if (!space.InView(perch.position)) continue;
        if (!space.InBounds(perch.position, style_.margin, true)) continue;
        if (space.ObstacleClearance(perch.position + glm::vec3(0.0f, 0.1f, 0.0f)) < 0.02f) continue;
        if (space.KeepOutClearance(perch.position) < style_.startledDistance + 0.2f) continue;
        claimed[static_cast<size_t>(i)] = 1;
        perch_ = i;
        hasPerch_ = true;
        perchAt_ = perch.position;
        phase_ = Phase::Perched;
        landingLeg_ = false;
        leg_ = Leg{perch.position, glm::vec3(0.0f), perch.position, glm::vec3(0.0f), 1.0f};
        legTime_ = leg_.duration;
        perchedFor_ = Uniform(style_.perchShortest, style_.perchLongest);
        UpdatePose(0.0f);
        return true;
    }
    return false;
}

float FlightPath::LegClearance(const Leg& leg, const FlightSpace& space, const glm::vec3* perch,
                               float enough) const {
    float least = 1.0e9f;
    const float reach =
        glm::distance(leg.p0, leg.p1) + 0.25f * leg.duration * (glm::length(leg.v0) + glm::length(leg.v1));
    const int samples = std::clamp(static_cast<int>(reach / SampleSpacing) + 1, LegSamples, 60);
    for (int k = 1; k <= samples; ++k) {
        const float s = static_cast<float>(k) / static_cast<float>(samples);
        const glm::vec3 p = leg.At(s);
        // What moves is foreseen a second and a half at most: beyond that it will have turned.
        const float ahead = std::min(s * leg.duration, 1.5f);
        const float c = perch && glm::distance(p, *perch) < PerchReach
                            ? space.KeepOutClearance(p, ahead)
                            : space.Clearance(p, perch != nullptr, ahead);
        least = std::min(least, c);
        if (least < enough) break;
    }
    return least;
}

bool FlightPath::PlanLeg(const FlightSpace& space, std::vector<uint8_t>& claimed, bool startled) {
    const bool keepPerchNear = hasPerch_;
    Release(claimed);
    const glm::vec3 here = leg_.At(std::min(legTime_ / leg_.duration, 1.0f));
    hasPerch_ = keepPerchNear && glm::distance(here, perchAt_) < PerchReach;
    landingLeg_ = false;
    phase_ = Phase::Flying;
    const glm::vec3 p0 = leg_.At(std::min(legTime_ / leg_.duration, 1.0f));
    glm::vec3 v0 = Velocity();
    if (glm::length(v0) < 0.05f)
        v0 = glm::vec3(std::sin(heading_), 0.0f, std::cos(heading_)) * style_.speed * 0.3f;

    // Away from the nearest keep-out when something comes at it.
    float away = heading_;
    if (startled) {
        float nearest = 1.0e9f;
        for (const FlightKeepOut& k : space.keepOuts) {
            const float d = glm::distance(p0, k.center) - k.radius;
            if (d < nearest) {
                nearest = d;
                const glm::vec3 off = Horizontal(p0 - k.center);
                if (glm::length(off) > 1e-4f) away = std::atan2(off.x, off.z);
            }
        }
    }
    // Something coming at it: it turns away at once, as a startled animal does.
    Leg best;
    float bestClearance = -1.0e9f;
    for (int attempt = 0; attempt < 2 * LegTries; ++attempt) {
        glm::vec3 p1;
        // Mostly somewhere the player sees, wandering a little between.
        const bool intoView = !startled && Uniform(0.0f, 1.0f) < (space.InView(p0) ? 0.7f : 0.9f);
        // Hemmed in: the last tries head for the open middle of the garden.
        if (attempt >= 2 * LegTries - 4) {
            const float a = Uniform(0.0f, TwoPi);
            p1 = space.center + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * Uniform(0.5f, 1.5f);
        } else if (intoView) {
            p1 = space.PointInView(Uniform(0.0f, style_.viewDepth), Uniform(0.1f, 0.9f), 0.0f);
        } else {
            const float a = startled ? away + Uniform(-1.7f, 1.7f) : heading_ + Uniform(-1.9f, 1.9f);
            const float d = Uniform(style_.legShort, style_.legLong) * (startled ? 0.7f : 1.0f);
            p1 = p0 + glm::vec3(std::sin(a) * d, 0.0f, std::cos(a) * d);
        }
        p1.y = Uniform(style_.cruiseLow, style_.cruiseHigh);
        if (startled) p1.y = std::max(p1.y, std::min(p0.y + 0.15f, style_.cruiseHigh));
        const glm::vec3 chord = p1 - p0;
        const float length = glm::length(chord);
        if (length < 0.05f) continue;
        const float turn = Uniform(-0.5f, 0.5f);
        const glm::vec3 dir = chord / length;
        glm::vec3 v1(dir.x * std::cos(turn) + dir.z * std::sin(turn), dir.y * 0.3f,
                     -dir.x * std::sin(turn) + dir.z * std::cos(turn));
        v1 *= style_.speed;
        // Startled, it darts off toward where it goes, as a frightened animal does.
        const glm::vec3 start = startled ? dir * style_.speed : v0;
        const Leg leg{p0, start, p1, v1, std::max(0.4f, length * 1.15f / style_.speed)};
        // Leaving a perch, what stands round it may be close at first.
        const glm::vec3* near = hasPerch_ && glm::distance(p0, perchAt_) < PerchReach ? &perchAt_ : nullptr;
        const float clearance = LegClearance(leg, space, near, bestClearance);
        if (clearance >= style_.margin) {
            leg_ = leg;
            legTime_ = 0.0f;
            return true;
        }
        if (clearance > bestClearance) {
            bestClearance = clearance;
            best = leg;
        }
    }
    // Nothing keeps the whole margin (hemmed in, or something just appeared): the clearest way found, or
    // failing any, a slow rise where it is.
    if (bestClearance > 0.0f) {
        leg_ = best;
    } else {
        leg_ = Leg{p0, v0 * 0.2f, p0 + glm::vec3(0.0f, 0.15f, 0.0f), glm::vec3(0.0f), 1.0f};
    }
    legTime_ = 0.0f;
    return false;
}

bool FlightPath::PlanLanding(const FlightSpace& space, std::vector<uint8_t>& claimed) {
    if (space.perches.empty()) return false;
    const glm::vec3 p0 = leg_.At(1.0f);
    const glm::vec3 v0 = leg_.VelocityAt(1.0f);
    const float hover = style_.perchKind == Perch::Kind::Flower ? 0.14f : 0.22f;
    // The free perches of its kind within reach, those the player sees counted thrice.
    std::vector<int> candidates;
    for (size_t i = 0; i < space.perches.size(); ++i) {
        const Perch& perch = space.perches[i];
        if (perch.kind != style_.perchKind || claimed[i]) continue;
        if (glm::distance(p0, perch.position) > style_.perchReach) continue;
        candidates.insert(candidates.end(), space.InView(perch.position) ? 3 : 1, static_cast<int>(i));
    }
    int best = -1;
    Leg bestLeg;
    for (int attempt = 0; attempt < 6 && !candidates.empty() && best < 0; ++attempt) {
        const int i = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(rng_)];
        const Perch& perch = space.perches[static_cast<size_t>(i)];
        if (!space.InBounds(perch.position, style_.margin, true)) continue;
        // Something standing over it (a revealed bush on a lawn flower) or about to come close.
        if (space.ObstacleClearance(perch.position + glm::vec3(0.0f, 0.1f, 0.0f)) < 0.02f) continue;
        if (space.KeepOutClearance(perch.position) < style_.startledDistance + 0.2f) continue;
        const glm::vec3 over = perch.position + glm::vec3(0.0f, hover, 0.0f);
        const glm::vec3 in = Horizontal(over - p0);
        const glm::vec3 inDir = glm::length(in) > 1e-3f ? glm::normalize(in) : glm::vec3(0, 0, 1);
        const glm::vec3 v1 = inDir * style_.speed * 0.3f + glm::vec3(0.0f, -0.1f, 0.0f);
        Leg leg{p0, v0, over, v1, std::max(0.6f, glm::distance(p0, over) * 1.25f / style_.speed)};
        if (!LegIsClear(leg, space, style_.margin, &perch.position)) continue;
        best = i;
        bestLeg = leg;
    }
    if (best < 0) return false;
    Release(claimed);
    perch_ = best;
    hasPerch_ = true;
    perchAt_ = space.perches[static_cast<size_t>(best)].position;
    claimed[static_cast<size_t>(best)] = 1;
    leg_ = bestLeg;
    legTime_ = 0.0f;
    landingLeg_ = true;
    phase_ = Phase::Flying;
    return true;
}

void FlightPath::TakeOff(const FlightSpace& space) {
    // From where it is: on the perch, or part way down to it.
    const glm::vec3 from = leg_.At(std::min(legTime_ / leg_.duration, 1.0f));
    const glm::vec3 v0(0.0f, style_.speed * 0.5f, 0.0f);
    Leg chosen{from, v0, from + glm::vec3(0.0f, 0.3f, 0.0f), glm::vec3(0.0f, 0.1f, 0.0f), 0.9f};
    for (int attempt = 0; attempt < LegTries; ++attempt) {
        const float a = Uniform(0.0f, TwoPi), d = Uniform(0.2f, 0.5f);
        const glm::vec3 to = from + glm::vec3(std::sin(a) * d, Uniform(0.25f, 0.45f), std::cos(a) * d);
        const glm::vec3 dir = glm::normalize(to - from);
        Leg leg{from, v0, to, dir * style_.speed * 0.8f,
                std::max(0.5f, glm::distance(from, to) * 1.3f / style_.speed)};
        if (LegIsClear(leg, space, style_.margin, &from)) {
            chosen = leg;
            break;
        }
    }
    // The perch stays its own until the next leg begins.
    leg_ = chosen;
    legTime_ = 0.0f;
    landingLeg_ = false;
    phase_ = Phase::Flying;
}

void FlightPath::Release(std::vector<uint8_t>& claimed) {
    if (perch_ >= 0 && static_cast<size_t>(perch_) < claimed.size()) claimed[static_cast<size_t>(perch_)] = 0;
    perch_ = -1;
    hasPerch_ = false;
}

void FlightPath::Step(float dt, const FlightSpace& space, std::vector<uint8_t>& claimed) {
    clock_ += dt;
    if (perch_ >= static_cast<int>(space.perches.size())) perch_ = -1;  // the perches were gathered again
    switch (phase_) {
        case Phase::Flying: {
            legTime_ += dt;
            const float s = std::min(legTime_ / leg_.duration, 1.0f);
            const float ahead = std::min(s + LookAhead / leg_.duration, 1.0f);
            // Where it will be and where what moves will be by then; and whether what moves reaches where it
            // is now, had it stopped.
            const float warn = style_.margin * 1.5f;
            const bool threatened =
                space.KeepOutClearance(leg_.At(s)) < warn ||
                space.KeepOutClearance(leg_.At(ahead), (ahead - s) * leg_.duration) < warn ||
                space.KeepOutClearance(leg_.At(s), LookAhead) < warn;
            startleCooldown_ = std::max(0.0f, startleCooldown_ - dt);
            // Just turned away: only something right on it turns it again so soon.
            // Just turned away: it keeps to that way a moment rather than dithering.
            const bool again = startleCooldown_ <= 0.0f;
            if (threatened && again) {
                PlanLeg(space, claimed, true);
                startleCooldown_ = StartleCooldown;
            } else if (s >= 1.0f) {
                if (landingLeg_ && perch_ >= 0) {
                    const glm::vec3 to = space.perches[static_cast<size_t>(perch_)].position;
                    leg_ = Leg{leg_.At(1.0f), leg_.VelocityAt(1.0f), to, glm::vec3(0.0f), DescentSeconds};
                    legTime_ = 0.0f;
                    phase_ = Phase::Descending;
                } else if (!(Uniform(0.0f, 1.0f) < style_.perchChance && PlanLanding(space, claimed))) {
                    PlanLeg(space, claimed, false);
                }
            }
            break;
        }
        case Phase::Descending:
            legTime_ += dt;
            if (perch_ < 0 || space.KeepOutClearance(leg_.p1) < style_.startledDistance) {
                TakeOff(space);
            } else if (legTime_ >= leg_.duration) {
                phase_ = Phase::Perched;
                perchedFor_ = Uniform(style_.perchShortest, style_.perchLongest);
            }
            break;
        case Phase::Perched:
            perchedFor_ -= dt;
            if (perch_ < 0 || perchedFor_ <= 0.0f ||
                space.KeepOutClearance(space.perches[static_cast<size_t>(perch_)].position) <
                    style_.startledDistance ||
                space.ObstacleClearance(space.perches[static_cast<size_t>(perch_)].position +
                                        glm::vec3(0, 0.1f, 0)) < 0.02f) {
                TakeOff(space);
            }
            break;
    }
    if (style_.flutter > 0.0f) {
        const float s = std::min(legTime_ / leg_.duration, 1.0f);
        const float room = (space.Clearance(leg_.At(s), true) - 0.5f * style_.margin) / style_.margin;
        flutterScale_ += (std::clamp(room, 0.0f, 1.0f) - flutterScale_) * std::min(1.0f, dt * 10.0f);
    }
    UpdatePose(dt);
}

void FlightPath::UpdatePose(float dt) {
    const bool perched = phase_ == Phase::Perched;
    const float s = std::min(legTime_ / leg_.duration, 1.0f);
    const glm::vec3 base = perched ? leg_.p1 : leg_.At(s);
    const glm::vec3 velocity = perched ? glm::vec3(0.0f) : leg_.VelocityAt(s);
    const float ground = glm::length(Horizontal(velocity));
    wingPhase_ += TwoPi * style_.wingBeatsPerSecond * dt;
    if (wingPhase_ > TwoPi) wingPhase_ = std::fmod(wingPhase_, TwoPi);

    // Turn toward the way it flies, at a rate a small animal turns.
    float yawRate = 0.0f;
    if (ground > 0.04f && dt > 0.0f) {
        const float target = std::atan2(velocity.x, velocity.z);
        const float turn = WrapAngle(target - heading_);
        const float step = std::clamp(turn, -7.0f * dt, 7.0f * dt);
        heading_ = WrapAngle(heading_ + step);
        yawRate = step / dt;
    }
    pose_.yaw = heading_;
    pose_.perched = perched;

    glm::vec3 offset(0.0f);
    if (style_.flutter > 0.0f && phase_ == Phase::Flying) {
        // A butterfly rises a little with each downstroke and weaves about its way, less so when something
        // is close.
        const float flutter = style_.flutter * flutterScale_;
        const glm::vec3 side(std::cos(heading_), 0.0f, -std::sin(heading_));
        offset = glm::vec3(0.0f, flutter * std::sin(wingPhase_), 0.0f) +
                 side * flutter * (0.7f * std::sin(clock_ * 1.7f) + 0.3f * std::sin(clock_ * 4.3f));
    }
    pose_.position = base + offset;

    float lift = 0.0f, sweep = 0.0f, pitch = 0.0f, bank = 0.0f;
    if (style_.perchKind == Perch::Kind::Flower) {
        if (perched) {
            lift = 1.15f + 0.3f * std::sin(clock_ * 1.6f);  // wings held up, opening and closing slowly
        } else {
            lift = 0.5f + 0.85f * std::sin(wingPhase_);
            pitch = 0.25f;
        }
    } else {
        if (perched) {
            lift = -0.15f;
            sweep = 1.35f;
        } else {
            const float cycle = style_.flapSeconds + style_.glideSeconds;
            flapClock_ = cycle > 0.0f ? std::fmod(flapClock_ + dt, cycle) : 0.0f;
            const bool flapping = phase_ == Phase::Descending || velocity.y > 0.1f || cycle <= 0.0f ||
                                  flapClock_ < style_.flapSeconds;
            lift = flapping ? 0.15f + 0.75f * std::sin(wingPhase_) : 0.1f;
            pitch = std::clamp(std::atan2(velocity.y, std::max(ground, 0.1f)) * 0.6f, -0.5f, 0.5f);
            bank = std::clamp(-yawRate * 0.18f, -0.6f, 0.6f);
        }
    }
    // The body's attitude and the folding of a bird's wings change over a few frames, not at once.
    const float blend = dt > 0.0f ? std::min(1.0f, dt * 12.0f) : 1.0f;
    pose_.wing = lift;
    pose_.wingSweep += (sweep - pose_.wingSweep) * blend;
    pose_.pitch += (pitch - pose_.pitch) * blend;
    pose_.bank += (bank - pose_.bank) * blend;
}

}  // namespace quill
