// Pictures drawn in code: wearable patterns, the pick sparkle and the carrot crumb, plus a smooth noise.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "model_gen/asset.h"

namespace quill::model_gen {

// Smooth value noise in [0, 1], the same for the same inputs on every run.
float ValueNoise(float x, float y, float z, int seed);

// Round dots of `dot` on `base`, in a staggered grid, tiling seamlessly.
Image DotPattern(std::string name, const glm::vec3& base, const glm::vec3& dot, int size, int dotsPerRow);
// Woodland camouflage blobs in four greens and browns, tiling seamlessly.
Image Camouflage(std::string name, int size);
// Rainbow bands across v (rows), `bands` colours from red to violet.
Image RainbowStripes(std::string name, int size);
// Gold with soft highlights and a fine satin grain.
Image GoldSheen(std::string name, int size);
// A fabric weave in one colour, for the plain wearables.
Image Weave(std::string name, const glm::vec3& color, int size);

// A four-pointed sparkle with a warm glow, transparent around it.
Image PickSparkle(int size);
// A small orange chip of carrot, transparent around it: the crumbs of a meal.
Image CarrotCrumb(int size);
// A soft five-pointed star of confetti gold: the burst of an opened gift box.
Image GiftBurst(int size);

}  // namespace quill::model_gen
