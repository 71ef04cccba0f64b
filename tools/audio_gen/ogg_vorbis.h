// Ogg Vorbis files of the sound generator: encoding (libvorbisenc) and decoding back for the checks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "audio_gen/dsp.h"

namespace quill::audio_gen {

// Encodes at VBR `quality` (-0.1 .. 1); mono when `channels` is 1 (the left and right are averaged). The same
// samples give the same bytes every run: the stream serial number is fixed.
std::vector<uint8_t> EncodeVorbis(const Stereo& s, int channels, float quality, int sampleRate = SampleRate);

// Decodes an Ogg Vorbis image (mono comes back on both sides); nullopt when it is not one.
std::optional<Stereo> DecodeVorbis(const std::vector<uint8_t>& bytes);

}  // namespace quill::audio_gen
