// The songs: a small composer that turns a style (tempo, key, chords, instruments, accompaniment) into
// looping note data, and the styles of the game's sixteen pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_gen/score.h"

namespace quill::audio_gen {

enum class Mode { Major, Minor, Dorian };
enum class Accompaniment { Arpeggio, Alberti, Harp, Block, Bossa, Swing, Waltz, Offbeat, PizzBounce, Strum };
enum class Groove { None, Soft, Bossa, Swing, Gift, Lively, Reggae };

struct SongStyle {
    std::string name;
    double bpm = 90;
    int beatsPerBar = 4;
    double swing = 0;  // 0 straight eighths .. 1 triplet eighths
    int tonic = 60;    // MIDI key of the tonic; the melody sits an octave or so above it
    Mode mode = Mode::Major;
    // One chord a bar, Roman numerals on the major scale of the tonic: "I", "vi7", "IVmaj7", "bVII", "V7",
    // "iv6", "Iadd9", "Vsus4", "ii7", "III7" (upper case major, lower case minor).
    std::vector<std::string> chordsA, chordsB;
    int melodyProgram = 0, compProgram = 0, bassProgram = 32, padProgram = -1, counterProgram = -1;
    Accompaniment accompaniment = Accompaniment::Arpeggio;
    Groove groove = Groove::None;
    int melodyLow = 67, melodyHigh = 84;
    double density = 0.5;  // how busy the melody is, 0..1
    double legato = 0.9;   // fraction of a melody note's length that sounds
    int melodyVelocity = 78, compVelocity = 52, bassVelocity = 64, padVelocity = 40;
    uint64_t seed = 1;
};

// The note data of one loop of at least `minSeconds`, in whole eight-bar phrases: a light opening, then
// sections that build, break down into a bridge and come back, ending as lightly as it began.
Score Compose(const SongStyle& style, double minSeconds = 150.0);

// The thirteen songs, the puzzle and three-match tracks and the gift track, by their clip names.
const std::vector<SongStyle>& SongStyles();

}  // namespace quill::audio_gen
