// Effect synthesis: additive bells, plucked strings (Karplus-Strong), filtered noise bursts and glides.
#include "audio_gen/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill::audio_gen {
namespace {

// Builds each short effect from a few generators: decaying sine partials, plucked strings,
// filtered noise and gliding sines. An effect function allocates a silent stereo buffer, makes
// mono notes and mixes them in with Put at a start time, gain and pan. EffectRecipes lists these
// functions by name for the rest of the generator. The gains here set only the balance inside an
// effect, because RenderAsset levels the finished buffer. Functions that use noise seed their own
// Rng with a constant, so a rerun gives the same samples.
constexpr double TwoPi = 2.0 * std::numbers::pi;

// MIDI key numbers in equal temperament: 69 is 440 Hz and every 12 keys double it, so 81 is 880
// Hz.
double Hz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

size_t Frames(double seconds) {
    return static_cast<size_t>(seconds * SampleRate);
}

// ratio multiplies the base pitch, and amplitude counts relative to the other partials.
struct Partial {
    double ratio, amplitude, decay;  // decay: seconds to fall by 1/e
};

// A struck tone: partials with their own decays and a 3 ms attack, so nothing clicks.
std::vector<float> Struck(double hz, double seconds, const std::vector<Partial>& partials) {
    std::vector<float> x(Frames(seconds));
    for (const Partial& p : partials) {
        const double w = TwoPi * hz * p.ratio / SampleRate;
        // Wood's 9.2 partial sounds on key 81 (8096 Hz) but drops out on key 88 (12130 Hz). The
        // limit also keeps partials far below half the sample rate, where they would fold back.
        if (hz * p.ratio > 9000) continue;  // nothing harsh
        for (size_t i = 0; i < x.size(); ++i) {
            const double t = static_cast<double>(i) / SampleRate;
            x[i] += static_cast<float>(p.amplitude * std::exp(-t / p.decay) *
                                       std::sin(w * static_cast<double>(i)));
        }
    }
    // 132 samples, rising in a straight line from 0. The loop's bound covers buffers shorter than
    // that.
    const size_t attack = Frames(0.003);
    for (size_t i = 0; i < std::min(attack, x.size()); ++i) x[i] *= static_cast<float>(i) / attack;
    return x;
}

// The higher a partial, the sooner it fades (0.55 s down to 0.1 s), so the tone starts bright and
// ends almost pure. The 4.16 is off the harmonic series and gives the metallic edge.
std::vector<float> Bell(int midi, double seconds) {
    return Struck(Hz(midi), seconds,
                  {{1.0, 1.0, 0.55}, {2.0, 0.35, 0.3}, {3.0, 0.12, 0.18}, {4.16, 0.08, 0.1}});
}

// Rings longer than Bell, and its upper partials are not whole multiples of the pitch.
std::vector<float> Chime(int midi, double seconds) {
    return Struck(Hz(midi), seconds, {{1.0, 1.0, 0.9}, {2.76, 0.3, 0.4}, {5.40, 0.1, 0.18}});
}

// With decays of 90 ms and less this is heard as a knock rather than a note.
std::vector<float> Wood(int midi, double seconds) {
    return Struck(Hz(midi), seconds, {{1.0, 1.0, 0.09}, {3.9, 0.35, 0.025}, {9.2, 0.1, 0.008}});
}

// A plucked string: a burst of soft noise circulating in a delay line that loses its highs each pass.
std::vector<float> Pluck(Rng& rng, int midi, double seconds, double warmth) {
    const double hz = Hz(midi);
    // The line's length in samples sets the pitch and is rounded down: key 64 at 329.6 Hz needs
    // 133.8 samples and gets 133. At least 2 are needed to average neighbours.
    const auto period = static_cast<size_t>(std::max(2.0, SampleRate / hz));
    std::vector<float> line(period);
    // More warmth means a duller start: the corner is 1700 Hz at 0.8 and 2700 Hz at 0.4.
    Biquad soft = Biquad::LowPass(1200 + 2500 * (1 - warmth));
    for (float& v : line) v = soft.Process(static_cast<float>(rng.Uniform() * 2 - 1));
    std::vector<float> x(Frames(seconds));
    const float decay = 0.996f;
    size_t at = 0;
    float last = 0;
    for (float& v : x) {
        const float current = line[at];
        const float next = line[(at + 1) % period];
        // The weights of the average and of `last` add up to 1 (0.76 and 0.24 at warmth 0.8), so a
        // pass keeps at most 0.996 of the level and the string dies away. High notes make more
        // passes per second and fade sooner.
        const float out = decay * (0.5f * (current + next) * (1.0f - static_cast<float>(warmth) * 0.3f) +
                                   last * static_cast<float>(warmth) * 0.3f);
        last = out;
        line[at] = out;
        at = (at + 1) % period;
        // Puts out the value read before the update, so the first period is the noise itself.
        v = current;
    }
    Biquad body = Biquad::LowPass(3500);
    for (float& v : x) v = body.Process(v);
    return x;
}

std::vector<float> NoiseBurst(Rng& rng, double seconds, double hz, double q, double decay) {
    std::vector<float> x(Frames(seconds));
    Biquad band = Biquad::BandPass(hz, q);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        // The decay shapes the noise before the filter, so the band can ring on after it. Each
        // sample takes one draw from rng, so a burst's length affects what later calls get.
        x[i] = band.Process(static_cast<float>((rng.Uniform() * 2 - 1) * std::exp(-t / decay)));
    }
    return x;
}

// A sine gliding from one pitch to another with a smooth rise and fall.
std::vector<float> Glide(double from, double to, double seconds, double harmonic = 0.0) {
    std::vector<float> x(Frames(seconds));
    double phase = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(x.size());
        // The phase is summed step by step, which keeps the wave continuous while the pitch moves.
        // The glide is even in ratio: from 620 to 230 Hz it passes 378 Hz halfway. Both pitches
        // must be above zero.
        phase += TwoPi * (from * std::pow(to / from, u)) / SampleRate;
        // The sine part is back at zero by u = 1 / 1.3 = 0.77, and the rest of the buffer is
        // silent: a glide from 620 to 230 Hz is heard down to about 289 Hz.
        const double env = std::sin(std::numbers::pi * std::min(1.0, u * 1.3)) * (1 - u * 0.5);
        x[i] = static_cast<float>(env * (std::sin(phase) + harmonic * std::sin(2 * phase)));
    }
    return x;
}

// Without wrapping, whatever reaches past the end of s is cut off, so the buffer length chosen in
// each effect bounds its tails.
void Put(Stereo& s, const std::vector<float>& x, double at, float gain, float pan) {
    s.AddMono(x, std::lround(at * SampleRate), gain, pan, false);
}

Stereo LevelUp() {
    Stereo s(Frames(1.4));
    const int notes[] = {72, 76, 79, 84};
    // A rising major chord, 80 ms between notes, moving from pan -0.3 to 0.3.
    for (int i = 0; i < 4; ++i) Put(s, Bell(notes[i], 1.0), i * 0.08, 0.5f, -0.3f + 0.2f * i);
    return s;
}

Stereo Achieved() {
    // The last chime begins at 0.26 s and lasts 1.4 s, so all three fit within the 1.8 s.
    Stereo s(Frames(1.8));
    Put(s, Chime(79, 1.7), 0.0, 0.6f, -0.2f);
    Put(s, Chime(84, 1.6), 0.13, 0.55f, 0.2f);
    Put(s, Chime(88, 1.4), 0.26, 0.3f, 0.0f);
    return s;
}

Stereo PieceCompleted() {
    Stereo s(Frames(0.5));
    Rng rng(3);
    Put(s, Wood(81, 0.4), 0.0, 0.8f, 0.0f);
    Put(s, Wood(88, 0.35), 0.07, 0.45f, 0.1f);
    // A 20 ms noise click on top of the first knock sharpens its onset.
    Put(s, NoiseBurst(rng, 0.02, 2500, 1.5, 0.003), 0.0, 0.3f, 0.0f);
    return s;
}

Stereo BuildGarden() {
    Stereo s(Frames(1.9));
    Rng rng(4);
    const int notes[] = {72, 74, 76, 79, 81, 84, 86};
    // Seven notes of a major pentatonic scale, 70 ms apart, crossing from pan -0.6 to 0.6.
    for (int i = 0; i < 7; ++i) Put(s, Bell(notes[i], 1.1), i * 0.07, 0.32f, -0.6f + 0.2f * i);
    // A soft swell of air under the notes.
    std::vector<float> air = NoiseBurst(rng, 1.2, 3200, 0.8, 10.0);
    // The burst's own decay of 10 s hardly shows in 1.2 s, so this half sine gives the noise its
    // rise and fall.
    for (size_t i = 0; i < air.size(); ++i)
        air[i] *= static_cast<float>(std::sin(std::numbers::pi * i / air.size()));
    Put(s, air, 0.0, 0.12f, 0.0f);
    return s;
}

Stereo Love() {
    Stereo s(Frames(1.1));
    // One generator runs through all three plucks, so each string starts from different noise.
    Rng rng(5);
    Put(s, Pluck(rng, 64, 1.0, 0.8), 0.0, 0.7f, -0.15f);
    Put(s, Pluck(rng, 68, 0.95, 0.8), 0.11, 0.6f, 0.15f);
    Put(s, Pluck(rng, 71, 0.85, 0.8), 0.22, 0.45f, 0.0f);
    return s;
}

Stereo GetItemCarrot() {
    Stereo s(Frames(0.45));
    Rng rng(6);
    for (int bite = 0; bite < 3; ++bite) {
        const double start = bite * 0.12;
        for (int k = 0; k < 9; ++k) {
            // Nine crumbs fall at random within 70 ms; with bites 120 ms apart, a short gap stays
            // between them.
            const double at = start + rng.Range(0.0, 0.07);
            Put(s, NoiseBurst(rng, 0.03, rng.Range(1800, 3600), 1.2, rng.Range(0.003, 0.008)), at,
                static_cast<float>(rng.Range(0.25, 0.55)), static_cast<float>(rng.Range(-0.2, 0.2)));
        }
        // A low falling thump marks the start of each bite.
        Put(s, Glide(190, 120, 0.05), start, 0.35f, 0.0f);
    }
    return s;
}

Stereo PuzzleClear() {
    Stereo s(Frames(1.7));
    Rng rng(7);
    const int notes[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) Put(s, Pluck(rng, notes[i], 0.6, 0.4), i * 0.12, 0.5f, -0.2f + 0.2f * i);
    // After the three single notes the whole chord sounds at 0.42 s. Its strings would run to 1.72
    // s, so the last 20 ms are cut at the buffer's end, under RenderAsset's fade.
    for (int key : {72, 76, 79, 84}) Put(s, Pluck(rng, key, 1.3, 0.4), 0.42, 0.35f, 0.0f);
    Put(s, Chime(84, 1.2), 0.42, 0.25f, 0.0f);
    return s;
}

Stereo SelectGift() {
    Stereo s(Frames(0.6));
    // A quick drop in pitch makes a pop; the bell enters as it dies.
    Put(s, Glide(620, 230, 0.06), 0.0, 0.8f, 0.0f);
    Put(s, Bell(88, 0.5), 0.05, 0.3f, 0.1f);
    return s;
}

Stereo GetGift() {
    Stereo s(Frames(1.3));
    Rng rng(9);
    const int notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) Put(s, Bell(notes[i], 0.9), i * 0.09, 0.42f, -0.3f + 0.2f * i);
    // The bursts start at 0.05, 0.14, 0.23 s and so on, and so fall between the bells at 0, 0.09,
    // 0.18 and 0.27 s.
    for (int k = 0; k < 6; ++k)
        Put(s, NoiseBurst(rng, 0.06, 4800, 2.0, 0.015), 0.05 + k * 0.09, 0.1f,
            static_cast<float>(rng.Range(-0.5, 0.5)));
    return s;
}

Stereo ThreePieceMove() {
    Stereo s(Frames(0.3));
    Rng rng(10);
    std::vector<float> x(Frames(0.24));
    Biquad band = Biquad::BandPass(600, 1.2);
    for (size_t i = 0; i < x.size(); ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(x.size());
        // Retunes the band every 64 samples, about 1.5 ms, rising from 500 towards 500 * 3.6 =
        // 1800 Hz. The first retuning comes at i = 0, before any sample is filtered.
        if (i % 64 == 0) {
            // A new BandPass starts with zero state; carrying z1 and z2 over keeps the output from
            // jumping at each retuning.
            const double keep1 = band.z1, keep2 = band.z2;
            band = Biquad::BandPass(500 * std::pow(3.6, u), 1.2);
            band.z1 = keep1;
            band.z2 = keep2;
        }
        x[i] = band.Process(static_cast<float>((rng.Uniform() * 2 - 1) * std::sin(std::numbers::pi * u)));
    }
    Put(s, x, 0.0, 1.0f, 0.0f);
    return s;
}

Stereo ThreePieceMatch() {
    Stereo s(Frames(0.35));
    // The glide's envelope closes after about 0.054 s, just before the steady 1400 Hz tone comes
    // in at 0.06 s.
    Put(s, Glide(700, 1400, 0.07, 0.2), 0.0, 0.7f, 0.0f);
    Put(s, Struck(1400, 0.28, {{1.0, 1.0, 0.07}, {2.0, 0.2, 0.04}}), 0.06, 0.4f, 0.0f);
    return s;
}

Stereo ThreePieceScoreDialog() {
    Stereo s(Frames(1.4));
    Rng rng(12);
    const int keys[] = {60, 64, 67, 72, 76};
    // A strum: 35 ms between strings, low to high, spread from pan -0.4 to 0.4.
    for (int i = 0; i < 5; ++i) Put(s, Pluck(rng, keys[i], 1.2, 0.55), i * 0.035, 0.4f, -0.4f + 0.2f * i);
    return s;
}

// The care sounds are heard often, so they are small and quiet: a soft wooden tick under a finger.
Stereo ButtonTap() {
    Stereo s(Frames(0.16));
    Rng rng(13);
    Put(s, Wood(86, 0.12), 0.0, 0.7f, 0.0f);
    Put(s, NoiseBurst(rng, 0.012, 3200, 1.0, 0.002), 0.0, 0.2f, 0.0f);
    return s;
}

// One bite of a carrot: a crisp snap, a few crumbly crunches after it and the soft thud of the jaw.
Stereo Munch() {
    Stereo s(Frames(0.32));
    Rng rng(14);
    Put(s, NoiseBurst(rng, 0.03, 2600, 1.4, 0.006), 0.0, 0.6f, 0.0f);
    for (int k = 0; k < 6; ++k) {
        // The jitter of up to 15 ms is smaller than the 35 ms spacing, so the crunches keep their
        // order while their gain falls from 0.45 to 0.2.
        const double at = 0.025 + k * 0.035 + rng.Range(0.0, 0.015);
        Put(s, NoiseBurst(rng, 0.03, rng.Range(1300, 2400), 1.1, rng.Range(0.004, 0.009)), at,
            static_cast<float>(0.45 - 0.05 * k), static_cast<float>(rng.Range(-0.1, 0.1)));
    }
    Put(s, Glide(150, 95, 0.06), 0.0, 0.45f, 0.0f);
    return s;
}

// Content: a warm little upward hum and two soft bells a sixth apart, gentler than the Love plucks.
Stereo Happy() {
    Stereo s(Frames(1.0));
    // The hum fades out by about 0.17 s, under the first chime and before the second at 0.2 s.
    Put(s, Glide(440, 560, 0.22, 0.15), 0.0, 0.35f, 0.0f);
    Put(s, Chime(79, 0.8), 0.06, 0.45f, -0.15f);
    Put(s, Chime(88, 0.75), 0.2, 0.35f, 0.15f);
    return s;
}

}  // namespace

// Being listed here is what makes a sound an effect: EffectNames, KindOf and RenderAsset all read
// this table, and its order is that of the names. The optional third value shifts the target
// loudness in dB, so Munch aims at -17 - 5 = -22 LUFS.
const std::vector<EffectRecipe>& EffectRecipes() {
    static const std::vector<EffectRecipe> recipes = {
        {"LevelUp", LevelUp},
        {"Achieved", Achieved},
        {"PieceCompleted", PieceCompleted},
        {"BuildGarden", BuildGarden},
        {"Love", Love},
        {"GetItemCarrot", GetItemCarrot},
        {"PuzzleClear", PuzzleClear},
        {"SelectGift", SelectGift},
        {"GetGift", GetGift},
        {"ThreePieceMove", ThreePieceMove},
        {"ThreePieceMatch", ThreePieceMatch},
        {"ThreePieceScoreDialog", ThreePieceScoreDialog},
        // Softer than the rewards: a tap and a bite come many times a session.
        {"ButtonTap", ButtonTap, -9.0},
        {"Munch", Munch, -5.0},
        {"Happy", Happy, -3.0},
    };
    return recipes;
}

}  // namespace quill::audio_gen
