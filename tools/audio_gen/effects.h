// The sound effects, synthesised: short, soft and each clearly its own (a chime, a crunch, a
// pluck...).
#pragma once

#include <string>
#include <vector>

#include "audio_gen/dsp.h"

namespace quill::audio_gen {

struct EffectRecipe {
    std::string name;  // the clip name
    Stereo (*make)();
    double level = 0.0;  // dB against the effects' common loudness
};

// In the order of the game's effect list.
const std::vector<EffectRecipe>& EffectRecipes();

}  // namespace quill::audio_gen
