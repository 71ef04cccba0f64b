// The nature sounds of the ambient layer, from our own noise and filters: a forest (wind in the leaves,
// distant birds) and a river (flowing water, bubbles), two variants each, all looping seamlessly.
#pragma once

#include "audio_gen/dsp.h"

namespace quill::audio_gen {

// variant 1: a light breeze and a few birds; 2: livelier birds and a far cuckoo.
Stereo Forest(int variant, double seconds);
// variant 1: a calm brook; 2: a fuller, deeper stream.
Stereo River(int variant, double seconds);

}  // namespace quill::audio_gen
