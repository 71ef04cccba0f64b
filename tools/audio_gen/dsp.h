// Signal helpers of the sound generator: buffers, a portable random source, filters, loudness and limiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill::audio_gen {

inline constexpr int SampleRate = 44100;

// Two channels of float samples (full scale is 1.0).
struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t Frames() const { return l.size(); }
    // Adds `mono` at `start` with a constant-power pan (-1 left .. 1 right), wrapping past the end when
    // `wrap`.
    void AddMono(const std::vector<float>& mono, long start, float gain, float pan, bool wrap);
    void Add(const Stereo& other, float gain = 1.0f);
};

// splitmix64: the same numbers on every machine and standard library (std distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform();  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int lo, int hiExclusive);
    bool Chance(double p) { return Uniform() < p; }
    double Gauss();  // mean 0, deviation 1

private:
    uint64_t state_;
};

// A second-order IIR section (RBJ cookbook designs), transposed direct form II.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    static Biquad LowPass(double hz, double q = 0.7071);
    static Biquad HighPass(double hz, double q = 0.7071);
    static Biquad BandPass(double hz, double q);  // 0 dB peak gain
    static Biquad HighShelf(double hz, double q, double gainDb);
    static Biquad LowShelf(double hz, double q, double gainDb);
    float Process(float x) {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
};

// Filters a looping buffer so that its start continues from its end: a first pass settles the filter's
// state on the buffer's tail, the second writes the result.
void FilterLooped(std::vector<float>& x, Biquad filter);
// A one-pole low-pass (smoothing) over a looping buffer, `hz` its corner.
void SmoothLooped(std::vector<float>& x, double hz);

// Integrated loudness (ITU-R BS.1770-4: K-weighting, 400 ms blocks, absolute and relative gates) in LUFS;
// -70 for silence. Short sounds are measured over one block covering them.
double IntegratedLoudness(const Stereo& s);
float Peak(const Stereo& s);
void Scale(Stereo& s, float gain);
// Brings the peak under `ceiling` with a gain curve that reacts over 5 ms and recovers over 80 ms; the curve
// wraps around when `looped`, so the seam stays seamless.
void LimitPeaks(Stereo& s, float ceiling, bool looped);
// Scales to `targetLufs`, limits to `ceiling` and corrects once for what the limiter took off.
void Normalize(Stereo& s, double targetLufs, float ceiling, bool looped);

// Raised-cosine fades at the ends (one-shot sounds), in seconds.
void FadeEdges(Stereo& s, double fadeIn, double fadeOut);

double DbToGain(double db);

}  // namespace quill::audio_gen
