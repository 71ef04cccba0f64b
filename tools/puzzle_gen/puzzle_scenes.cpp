// Eight garden scenes, each with its own light and palette, the rabbit rendered into each by the model
// generator's renderer.
#include "puzzle_scenes.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "model_gen/preview_renderer.h"
#include "model_gen/preview_sheets.h"
#include "model_gen/props.h"
#include "model_gen/rabbit_model.h"

namespace quill::puzzle_gen {
namespace {

// Paints one square scene from back to front: sky, ground, rabbit and weather, each blended over
// what is already there. A row of the Scenes table supplies the colours, the weather, the rabbit's
// pose and what it wears. The sky gradient covers the whole canvas opaquely, so it has to come
// first. Sky, ground and weather draw their scatter from one shared Dice, so an extra draw in an
// early step moves everything that is scattered after it. The rabbit is rendered apart on a clear
// background and laid over the painting.
enum class Weather { Clear, Stars, Petals, Leaves, Rain, Snow };

// Colours are 0xRRGGBB. The name is more than a label, since PaintGround picks the carrot rows by
// it, and clip must match one of the rabbit's animations exactly or FindClip throws.
struct Scene {
    const char* name;
    uint32_t skyTop, skyBottom;
    uint32_t farHill, nearHill, ground;
    uint32_t flowerA, flowerB;
    Weather weather;
    bool sun;  // a sun (or a moon with the stars)
    const char* clip;
    float clipTime;
    float yaw;      // the camera around the rabbit; near 0 sees its face
    int bowTie;     // material of the bow tie, -1 none
    int ring;       // material of the ring, -1 none
    float horizon;  // share of the height where the ground starts
};

// Palettes lean on the house colours (cream, coral, leaf, butter, sky, rose) and shift them per scene.
constexpr Scene Scenes[SceneCount] = {
    {"MorningMeadow", 0x9FD3EE, 0xFFF1DA, 0xB5DB97, 0x8CC66E, 0x7DB861, 0xFFFCF6, 0xFFD56B, Weather::Clear,
     true, "Sitting_00_Loop", 0.0f, 18.0f, 0, -1, 0.56f},
    {"SunsetHill", 0xF5866E, 0xFFD9A0, 0xC9A36E, 0x9C8A4E, 0x8E7C45, 0xF7798F, 0xFFD56B, Weather::Clear, true,
     "StandHind_00", 0.0f, -14.0f, 1, 0, 0.60f},
    {"StarryNight", 0x24305E, 0x6A5A9C, 0x3E5C58, 0x2F4A45, 0x2C4640, 0x8DCBEA, 0xFFD56B, Weather::Stars,
     true, "Lying_00_Loop", 0.0f, 28.0f, 8, -1, 0.58f},
    {"CherryBlossom", 0xFBD3DC, 0xFFF6E9, 0xE7C6D9, 0xA9D98A, 0x98CC7A, 0xF7A8B8, 0xFFFCF6, Weather::Petals,
     false, "Stand_00_Loop", 0.0f, -24.0f, -1, 2, 0.57f},
    {"AutumnLeaves", 0xF6C177, 0xFFE8C2, 0xD9915A, 0xC47A3E, 0xB36E3A, 0xE4A53A, 0xD8634F, Weather::Leaves,
     true, "StandAlerted_00", 0.0f, 10.0f, 6, -1, 0.59f},
    {"RainyDay", 0x8FA6B8, 0xD6E2EA, 0x8FB39A, 0x6F9E7E, 0x668F72, 0x8DCBEA, 0xFFFCF6, Weather::Rain, false,
     "Sitting_00_Loop", 0.6f, -30.0f, 4, 3, 0.56f},
    {"SnowyGarden", 0xBFD9EE, 0xF4F8FC, 0xE6EEF5, 0xFFFFFF, 0xF2F6FA, 0xD4546E, 0x5898C4, Weather::Snow,
     false, "Stand_00_Loop", 0.8f, 24.0f, 7, 5, 0.57f},
    {"CarrotField", 0x8DCBEA, 0xEAF6FB, 0xA9D98A, 0xB98A5E, 0xA77A52, 0xFA9A45, 0x5F9E4C, Weather::Clear,
     true, "Loco_Walk", 0.35f, 34.0f, 3, 1, 0.55f},
};

// Returns the index of the first clip of that name. A misspelt name in the table stops the run
// here instead of giving a wrong pose.
int FindClip(const model_gen::Asset& rabbit, const std::string& name) {
    for (size_t a = 0; a < rabbit.animations.size(); ++a) {
        if (rabbit.animations[a].name == name) return int(a);
    }
    throw std::invalid_argument("the rabbit has no clip " + name);
}

void PaintSky(Painting& p, const Scene& s, Dice& dice) {
    const float h = float(p.Height()), w = float(p.Width());
    // The gradient ends at the horizon, and below it the canvas is filled with skyBottom until the
    // ground covers it.
    p.VerticalGradient(Hex(s.skyTop), Hex(s.skyBottom), 0.0f, h * s.horizon);
    if (s.weather == Weather::Stars) {
        for (int i = 0; i < 90; ++i) {
            const glm::vec2 at(dice.Uniform(0, w), dice.Uniform(0, h * s.horizon * 0.9f));
            p.Disc(at, dice.Uniform(1.0f, 3.2f), Hex(0xFFFCF6), dice.Uniform(0.5f, 1.0f));
        }
        // Drawn after the stars, so none shines through the moon. The second disc, in the sky's
        // top colour, sits a little up and to the right and leaves the lower left of the first one
        // showing.
        p.Disc({w * 0.78f, h * 0.16f}, w * 0.075f, Hex(0xFFF1C4));
        p.Disc({w * 0.81f, h * 0.145f}, w * 0.066f, Hex(s.skyTop));  // a crescent
    } else if (s.sun) {
        // The wide disc at 35 % is the glow; the solid sun goes on top of it. Stars take the
        // branch above, so the sun flag makes no difference there.
        p.Disc({w * 0.8f, h * 0.17f}, w * 0.12f, Hex(0xFFF6E0), 0.35f);
        p.Disc({w * 0.8f, h * 0.17f}, w * 0.08f, Hex(0xFFE27A));
    }
    // Soft clouds, except under the stars.
    if (s.weather != Weather::Stars) {
        for (int i = 0; i < 3; ++i) {
            const glm::vec2 c(dice.Uniform(w * 0.05f, w * 0.7f), dice.Uniform(h * 0.08f, h * 0.3f));
            const float r = dice.Uniform(w * 0.05f, w * 0.08f);
            const glm::vec3 cloud = s.weather == Weather::Rain ? Hex(0xB5C3CF) : Hex(0xFFFCF6);
            for (int k = 0; k < 4; ++k) {
                // Four puffs 0.9 of a radius apart overlap into one cloud. The odd ones are raised
                // by 0.35 of a radius, as negative y is up.
                p.Ellipse(c + glm::vec2(float(k) * r * 0.9f, (k % 2) * -r * 0.35f), glm::vec2(r, r * 0.8f),
                          cloud, 0.9f, 2.0f);
            }
        }
    }
}

void PaintGround(Painting& p, const Scene& s, Dice& dice) {
    const float h = float(p.Height()), w = float(p.Width());
    const float base = h * s.horizon;
    // Away from its bump, this hill still fills everything below base + 0.02 h, so no strip of sky
    // is left above the ground, which starts lower.
    p.Hill(w * 0.2f, w * 0.45f, base + h * 0.02f, h * 0.12f, Hex(s.farHill), Hex(s.nearHill));
    p.Hill(w * 0.85f, w * 0.4f, base + h * 0.03f, h * 0.09f, Hex(s.farHill), Hex(s.nearHill));
    // Twice the canvas wide, so its top is almost level: it sinks by about 0.003 h from the middle
    // to the sides. It must follow the two far hills to cover their feet.
    p.Hill(w * 0.5f, w * 2.0f, base + h * 0.06f, h * 0.03f, Hex(s.nearHill), Hex(s.ground));
    // The name is a plain char pointer, so it is made a string to compare the text and not the
    // address.
    if (std::string(s.name) == "CarrotField") {
        for (int row = 0; row < 5; ++row) {
            const float y = base + h * (0.1f + 0.075f * float(row));
            p.Line({0.0f, y}, {w, y}, 10.0f + float(row) * 3.0f, Hex(0x8E6440), 0.7f);
            for (int k = 0; k < 9; ++k) {
                // Nine plants 0.11 of the width apart, with every other row shifted by 30 pixels
                // so that they don't line up in columns.
                const glm::vec2 at(w * (0.05f + 0.11f * float(k)) + float(row % 2) * 30.0f, y - 8.0f);
                p.Line(at, at + glm::vec2(-10.0f, -26.0f), 6.0f, Hex(0x5F9E4C));
                p.Line(at, at + glm::vec2(9.0f, -28.0f), 6.0f, Hex(0x8CC66E));
                // Drawn after the leaves, to cover the point where they meet.
                p.Disc(at + glm::vec2(0, 4), 7.0f, Hex(0xFA9A45));
            }
        }
        return;
    }
    // Flowers and tufts scattered, bigger nearer the front.
    for (int i = 0; i < 46; ++i) {
        // One number sets both depth and size: t = 0 gives a radius of 6 just below the ground's
        // upper edge, t = 1 a radius of 18 at the bottom of the canvas.
        const float t = dice.Uniform(0.0f, 1.0f);
        const glm::vec2 at(dice.Uniform(0, w), base + h * 0.07f + t * (h - base - h * 0.07f));
        const float r = 6.0f + 12.0f * t;
        if (i % 3 == 0) {
            // Darkened to 85 %, as the ground itself starts out in the near hill's colour.
            p.Line(at, at + glm::vec2(-r * 0.4f, -r * 1.3f), r * 0.35f, Hex(s.nearHill) * 0.85f);
            p.Line(at, at + glm::vec2(r * 0.5f, -r * 1.2f), r * 0.35f, Hex(s.nearHill) * 0.85f);
        } else {
            // Every third item is a tuft; the other 30 share the two flower colours equally.
            p.Flower(at, r, Hex(i % 2 ? s.flowerA : s.flowerB), Hex(0xFFD56B));
        }
    }
}

// Adds only what drifts or falls through the scene; the stars themselves belong to PaintSky. Clear
// draws nothing and takes no numbers from the dice.
void PaintWeather(Painting& p, const Scene& s, Dice& dice) {
    const float h = float(p.Height()), w = float(p.Width());
    switch (s.weather) {
        case Weather::Petals:
            for (int i = 0; i < 40; ++i) {
                const glm::vec2 at(dice.Uniform(0, w), dice.Uniform(0, h));
                p.Ellipse(at, {9.0f, 5.5f}, Hex(i % 2 ? 0xF7A8B8 : 0xFFE1E8), 0.9f);
            }
            break;
        case Weather::Leaves:
            for (int i = 0; i < 28; ++i) {
                const glm::vec2 at(dice.Uniform(0, w), dice.Uniform(0, h * 0.85f));
                p.Ellipse(at, {12.0f, 7.0f},
                          Hex(i % 3 == 0   ? 0xD8634F
                              : i % 3 == 1 ? 0xE4A53A
                                           : 0xC98B5E),
                          0.95f);
            }
            break;
        case Weather::Rain:
            for (int i = 0; i < 80; ++i) {
                const glm::vec2 at(dice.Uniform(0, w), dice.Uniform(0, h));
                p.Line(at, at + glm::vec2(-6.0f, 26.0f), 3.0f, Hex(0xEAF3FA), 0.55f);
            }
            // Four flat puddles low in the picture, drawn over the streaks.
            for (int i = 0; i < 4; ++i) {
                p.Ellipse({dice.Uniform(w * 0.1f, w * 0.9f), dice.Uniform(h * 0.82f, h * 0.95f)},
                          {70.0f, 14.0f}, Hex(0xC7DCEB), 0.8f, 2.0f);
            }
            break;
        case Weather::Snow:
            for (int i = 0; i < 70; ++i) {
                p.Disc({dice.Uniform(0, w), dice.Uniform(0, h)}, dice.Uniform(3.0f, 7.0f), Hex(0xFFFFFF),
                       0.9f);
            }
            break;
        case Weather::Stars:
            // Fireflies over the grass.
            for (int i = 0; i < 14; ++i) {
                const glm::vec2 at(dice.Uniform(0, w), dice.Uniform(h * 0.55f, h * 0.95f));
                // A faint wide disc under a small bright one makes the glow.
                p.Disc(at, 9.0f, Hex(0xFFE27A), 0.25f);
                p.Disc(at, 3.5f, Hex(0xFFF6C4), 0.95f);
            }
            break;
        case Weather::Clear:
            break;
    }
}

// Builds the rabbit anew for each scene, and the bow tie and ring are attached before the pose is
// worked out, so that the matrices include them.
void PaintRabbit(Painting& p, const Scene& s) {
    model_gen::Asset rabbit = model_gen::BuildRabbit();
    if (s.bowTie >= 0)
        rabbit = model_gen::Attach(std::move(rabbit), model_gen::BuildBowTie(), "BowTieAnchor", s.bowTie);
    if (s.ring >= 0)
        rabbit = model_gen::Attach(std::move(rabbit), model_gen::BuildRing(), "RingAnchor", s.ring);
    const glm::vec3 target(0.0f, 0.105f, 0.0f);
    const model_gen::PreviewCamera camera = model_gen::Orbit(s.yaw, 9.0f, 0.9f, target);
    model_gen::PreviewOptions options;
    options.width = p.Width();
    options.height = p.Height();
    options.supersample = 2;
    // Without a clear background, the render would hide the sky and ground when it is laid over
    // them.
    options.transparent = true;
    // Freezes the clip at clipTime; the matrices belong to this rabbit with its attachments.
    const auto world = model_gen::NodeWorldMatrices(rabbit, FindClip(rabbit, s.clip), s.clipTime);
    const model_gen::Image render = model_gen::RenderPreview(rabbit, world, camera, options);

    // A soft shadow on the ground under its feet, where the renderer's camera sees the floor's origin.
    const glm::mat4 view = glm::lookAt(camera.eye, camera.target, glm::vec3(0, 1, 0));
    // The field of view comes from the render's own camera, and the aspect of 1 holds because
    // PaintScene makes a square canvas. Otherwise the shadow would drift away from the feet.
    const glm::mat4 proj = glm::perspective(glm::radians(camera.fovDegrees), 1.0f, 0.01f, 50.0f);
    const glm::vec4 feet = proj * view * glm::vec4(0.0f, 0.0f, 0.01f, 1.0f);
    // Dividing by w gives -1 to 1 with y up, while the canvas counts down from the top: a y of
    // -0.5 lands at 0.75 of the height.
    const glm::vec2 at((feet.x / feet.w * 0.5f + 0.5f) * float(p.Width()),
                       (0.5f - feet.y / feet.w * 0.5f) * float(p.Height()));
    // Must come before the render is laid on, so that the rabbit stands on its shadow.
    p.Ellipse(at, {float(p.Width()) * 0.2f, float(p.Height()) * 0.045f}, Hex(0x5A3A2E), 0.28f, 26.0f);
    p.Over(render.rgba, render.width, render.height, {0, 0});
}

}  // namespace

// An id past the last scene wraps round to the table's start but still seeds its own scatter.
Painting PaintScene(int id, int size) {
    const Scene& s = Scenes[id % SceneCount];
    Dice dice(uint32_t(id) * 7919u + 1u);
    Painting p(size, size);
    PaintSky(p, s, dice);
    PaintGround(p, s, dice);
    // Fireflies go behind the rabbit, while petals, leaves, rain and snow fall in front of it. The
    // two conditions exclude each other, so the weather is painted once.
    if (s.weather == Weather::Stars) PaintWeather(p, s, dice);
    PaintRabbit(p, s);
    if (s.weather != Weather::Stars) PaintWeather(p, s, dice);
    return p;
}

}  // namespace quill::puzzle_gen
