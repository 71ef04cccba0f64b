// Note data the generator writes and FluidSynth plays: channels with their General MIDI instruments, notes
// in seconds, and the rendering of a looping score.
#pragma once

#include <string>
#include <vector>

#include "audio_gen/dsp.h"

namespace quill::audio_gen {

inline constexpr int DrumChannel = 9;

struct ChannelSetup {
    int channel = 0;
    int program = 0;  // General MIDI program, 0-based; ignored on the drum channel
    int volume = 100;
    int pan = 64;     // 0 left .. 127 right
    int reverb = 40;  // send, 0..127
    int chorus = 0;
};

struct Note {
    double time = 0;  // seconds from the loop's start
    double duration = 0;
    int channel = 0;
    int key = 60;
    int velocity = 80;
};

struct Score {
    double length = 0;  // seconds until the loop repeats
    std::vector<ChannelSetup> channels;
    std::vector<Note> notes;
};

// Plays the score once with the SoundFont and folds what rings past the loop's end (releases, reverb) back
// onto its start, so the loop joins without a gap or a click. Exactly length x SampleRate frames.
Stereo RenderScore(const Score& score, const std::string& soundFont);

// Starts FluidSynth once and silences its log, before synths are made on several threads.
void PrepareSynth();

// The General MIDI SoundFont the build renders with (Debian's timgm6mb-soundfont).
std::string DefaultSoundFont();

}  // namespace quill::audio_gen
