// Signal helpers of the sound generator.
#include "audio_gen/dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill::audio_gen {
namespace {

// Holds the signal arithmetic the generators build on: mixing into stereo buffers, random numbers,
// second-order filters and the levelling of a finished sound. The filter designs go through
// Normalised, which gives the coefficient form that Process expects. Normalize drives the
// levelling: it measures with IntegratedLoudness, applies Scale and then LimitPeaks, and measures
// again. The looped functions run twice around the buffer, so that the state at its start is the
// one its end leaves behind. Filters carry state from sample to sample, so each channel needs its
// own.
constexpr double Pi = std::numbers::pi;

// Divides by a0 because Process has no a0 term and takes it as 1. The state z1, z2 of the result
// is zero; a0 must not be.
Biquad Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    Biquad f;
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
    return f;
}

// The two K-weighting stages of BS.1770 at our sample rate (the published 48 kHz designs, re-derived).
Biquad KShelf() {
    const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
    // The tangent bends the corner frequency in advance, so that after the bilinear transform it
    // lands on f0 at this sample rate.
    const double k = std::tan(Pi * f0 / SampleRate);
    // vh is the gain at the top of the band, 10^(4/20) = about 1.585. At 0 Hz numerator and
    // denominator both sum to 4k^2, so the lows pass unchanged.
    const double vh = std::pow(10.0, g / 20.0), vb = std::pow(vh, 0.4996667741545416);
    return Normalised(vh + vb * k / q + k * k, 2.0 * (k * k - vh), vh - vb * k / q + k * k,
                      1.0 + k / q + k * k, 2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
}

// The numerator 1, -2, 1 sums to zero, so a constant offset in the samples adds nothing to the
// measured loudness.
Biquad KHighPass() {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(Pi * f0 / SampleRate);
    return Normalised(1.0, -2.0, 1.0, 1.0 + k / q + k * k, 2.0 * (k * k - 1.0), 1.0 - k / q + k * k);
}

}  // namespace

void Stereo::AddMono(const std::vector<float>& mono, long start, float gain, float pan, bool wrap) {
    // Maps pan -1 .. 1 to an angle of 0 .. 90 degrees. In the centre both channels get cos 45 =
    // 0.707 of the gain, and the squares of the two always add up to the gain's square.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * Pi / 4.0;
    const float gl = gain * static_cast<float>(std::cos(angle)),
                gr = gain * static_cast<float>(std::sin(angle));
    const long n = static_cast<long>(Frames());
    // Leaves before the modulo below could divide by zero.
    if (n == 0) return;
    for (size_t i = 0; i < mono.size(); ++i) {
        long at = start + static_cast<long>(i);
        if (wrap) {
            at %= n;
            // % keeps the sign of its left side: with n = 10, position -3 stays -3 and becomes 7
            // here. Sounds longer than the buffer wrap as often as needed.
            if (at < 0) at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        l[static_cast<size_t>(at)] += mono[i] * gl;
        r[static_cast<size_t>(at)] += mono[i] * gr;
    }
}

void Stereo::Add(const Stereo& other, float gain) {
    // The shorter buffer sets the length: frames of `other` past this buffer's end are ignored,
    // and the buffer never grows.
    const size_t n = std::min(Frames(), other.Frames());
    for (size_t i = 0; i < n; ++i) {
        l[i] += other.l[i] * gain;
        r[i] += other.r[i] * gain;
    }
}

uint64_t Rng::Next() {
    // Only this addition changes the state; the lines below scramble a copy. Unsigned overflow
    // wraps by definition, so the sequence depends on the seed alone.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and scales by 2^-53. The largest
    // result is 1 - 2^-53, so 1.0 never comes out.
    return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
}

int Rng::Int(int lo, int hiExclusive) {
    // An empty or reversed range gives lo without drawing a number, and keeps the modulo from
    // dividing by zero. Int(3, 7) takes Next() % 4 and returns 3 to 6.
    if (hiExclusive <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<uint64_t>(hiExclusive - lo));
}

double Rng::Gauss() {
    // The Box-Muller transform. The floor keeps log away from zero, which also bounds results to
    // about 7.4 either way. Each call uses two draws, in a fixed order since they are separate
    // declarators.
    const double u1 = std::max(Uniform(), 1e-12), u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * Pi * u2);
}

// For this and the designs below, hz must lie between 0 and half the sample rate, so that sin(w)
// and with it alpha is positive; otherwise the filter would not settle.
Biquad Biquad::LowPass(double hz, double q) {
    const double w = 2.0 * Pi * hz / SampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Normalised((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighPass(double hz, double q) {
    const double w = 2.0 * Pi * hz / SampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Normalised((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::BandPass(double hz, double q) {
    const double w = 2.0 * Pi * hz / SampleRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q);
    return Normalised(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::HighShelf(double hz, double q, double gainDb) {
    // a is the square root of the shelf's gain, hence 40 and not 20: for +6 dB a is 1.41, and far
    // above hz the gain reaches a * a = 2.0. At 0 Hz it is 1.
    const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * Pi * hz / SampleRate, c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q), s = 2.0 * std::sqrt(a) * alpha;
    return Normalised(a * ((a + 1) + (a - 1) * c + s), -2 * a * ((a - 1) + (a + 1) * c),
                      a * ((a + 1) + (a - 1) * c - s), (a + 1) - (a - 1) * c + s, 2 * ((a - 1) - (a + 1) * c),
                      (a + 1) - (a - 1) * c - s);
}

Biquad Biquad::LowShelf(double hz, double q, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0), w = 2.0 * Pi * hz / SampleRate, c = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q), s = 2.0 * std::sqrt(a) * alpha;
    return Normalised(a * ((a + 1) - (a - 1) * c + s), 2 * a * ((a - 1) - (a + 1) * c),
                      a * ((a + 1) - (a - 1) * c - s), (a + 1) + (a - 1) * c + s,
                      -2 * ((a - 1) + (a + 1) * c), (a + 1) + (a - 1) * c - s);
}

void FilterLooped(std::vector<float>& x, Biquad filter) {
    // The outputs are dropped and x stays as it was; only the filter's state moves on.
    for (float v : x) filter.Process(v);
    for (float& v : x) v = filter.Process(v);
}

void SmoothLooped(std::vector<float>& x, double hz) {
    // The fraction of the remaining distance y covers per sample: about 0.014 for a corner of 100
    // Hz.
    const float k = static_cast<float>(1.0 - std::exp(-2.0 * Pi * hz / SampleRate));
    // Starting at the last sample puts y near its settled value; pass 0 then settles it and pass 1
    // writes. The check is needed because back() on an empty vector is undefined.
    float y = x.empty() ? 0.0f : x.back();
    for (int pass = 0; pass < 2; ++pass) {
        for (float& v : x) {
            y += k * (v - y);
            if (pass == 1) v = y;
        }
    }
}

double IntegratedLoudness(const Stereo& s) {
    const size_t n = s.Frames();
    if (n == 0) return -70.0;
    // K-weighted power summed per 100 ms hop; a 400 ms block is four hops (75 % overlap).
    const size_t block = SampleRate * 4 / 10, hop = SampleRate / 10;
    // Rounded up, so a last partial hop has a slot. The long branch below forms blocks from whole
    // hops only and leaves that remainder out.
    std::vector<double> hops((n + hop - 1) / hop, 0.0);
    Biquad shelfL = KShelf(), highL = KHighPass(), shelfR = KShelf(), highR = KHighPass();
    for (size_t i = 0; i < n; ++i) {
        const double l = highL.Process(shelfL.Process(s.l[i]));
        const double r = highR.Process(shelfR.Process(s.r[i]));
        // The channels' powers are added, not averaged.
        hops[i / hop] += l * l + r * r;
    }
    std::vector<double> blocks;
    if (n <= block) {
        double sum = 0;
        for (double p : hops) sum += p;
        // Divides by a full block even when the sound is shorter: 0.16 s fills 0.4 of it and reads
        // 4 dB below its own mean power.
        blocks.push_back(sum / static_cast<double>(block));
    } else {
        for (size_t start = 0; (start + 4) * hop <= n; ++start)
            blocks.push_back((hops[start] + hops[start + 1] + hops[start + 2] + hops[start + 3]) /
                             static_cast<double>(block));
    }
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-30)); };
    auto gatedMean = [&](double threshold) {
        double sum = 0;
        int count = 0;
        for (double z : blocks) {
            if (lufs(z) > threshold) {
                sum += z;
                ++count;
            }
        }
        return count ? sum / count : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -70.0;
    // The second gate lies 10 LU under the mean of the blocks that passed the first, so pauses and
    // faint passages do not pull the result down.
    const double relative = gatedMean(lufs(absolute) - 10.0);
    return relative > 0 ? lufs(relative) : -70.0;
}

float Peak(const Stereo& s) {
    // Looks at the samples themselves, not at the wave between them; an empty buffer gives 0.
    float p = 0;
    for (size_t i = 0; i < s.Frames(); ++i) p = std::max({p, std::abs(s.l[i]), std::abs(s.r[i])});
    return p;
}

void Scale(Stereo& s, float gain) {
    for (float& v : s.l) v *= gain;
    for (float& v : s.r) v *= gain;
}

double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

void LimitPeaks(Stereo& s, float ceiling, bool looped) {
    const size_t n = s.Frames();
    if (n == 0 || Peak(s) <= ceiling) return;
    // The gain each sample needs, spread over a 5 ms look-ahead window so the curve starts early enough.
    std::vector<float> need(n, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        const float p = std::max(std::abs(s.l[i]), std::abs(s.r[i]));
        // Both channels share one gain, so limiting does not shift the stereo image. A peak of 1.0
        // under a ceiling of 0.79 needs 0.79.
        if (p > ceiling) need[i] = ceiling / p;
    }
    // held[j]: the least gain needed within the window around j, the window wrapping around the ends of
    // a loop. A sliding minimum in O(n) (van Herk / Gil-Werman): over the padded curve cut into blocks of
    // the window's span, the minimum from each position to its block's end and from its block's start, so
    // any window is one suffix and one prefix.
    const auto w = static_cast<long>(SampleRate / 200);
    const auto span = static_cast<size_t>(2 * w + 1);
    const size_t padded = n + 2 * static_cast<size_t>(w);
    std::vector<float> curve(padded);
    for (size_t k = 0; k < padded; ++k) {
        const long at = static_cast<long>(k) - w;
        const long size = static_cast<long>(n);
        // The double modulo brings positions before the start into range, even in a loop shorter
        // than the window. Without looping the gain outside the sound is 1.
        curve[k] = looped                 ? need[static_cast<size_t>((at % size + size) % size)]
                   : at < 0 || at >= size ? 1.0f
                                          : need[static_cast<size_t>(at)];
    }
    std::vector<float> fromStart(padded), toEnd(padded);
    for (size_t k = 0; k < padded; ++k)
        fromStart[k] = k % span == 0 ? curve[k] : std::min(fromStart[k - 1], curve[k]);
    for (size_t k = padded; k-- > 0;)
        toEnd[k] = k % span == span - 1 || k + 1 == padded ? curve[k] : std::min(toEnd[k + 1], curve[k]);
    std::vector<float> held(n);
    // Padding shifts sample j to j + w, so its window runs from j to j + span - 1. With a span of
    // 5, window 3 .. 7 is toEnd[3] over 3 .. 4 and fromStart[7] over 5 .. 7.
    for (size_t j = 0; j < n; ++j) held[j] = std::min(toEnd[j], fromStart[j + span - 1]);
    // Recovery: the gain rises back slowly, never above what the held curve allows.
    const float release = static_cast<float>(1.0 - std::exp(-1.0 / (0.08 * SampleRate)));
    float g = 1.0f;
    // In a loop the first pass only finds the gain the end hands to the start; the second applies
    // it.
    for (int pass = 0; pass < (looped ? 2 : 1); ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // g drops at once with held, 220 samples ahead of the peak, and otherwise closes a
            // small part of its gap to 1 per sample. It never exceeds held[i], which keeps the
            // peak at the ceiling.
            g = std::min(held[i], g + release * (1.0f - g));
            if (pass == (looped ? 1 : 0)) {
                s.l[i] *= g;
                s.r[i] *= g;
            }
        }
    }
}

// Works in up to three rounds because limiting takes loudness away. Aiming at -14.6 from -20.6 it
// applies +6 dB; if limiting leaves -15.0, the next round adds 0.4 dB. Limiting comes last in each
// round, so the ceiling wins over the target.
void Normalize(Stereo& s, double targetLufs, float ceiling, bool looped) {
    double now = IntegratedLoudness(s);
    for (int round = 0; round < 3; ++round) {
        // Silence measures -70; scaling it to the target would only blow up residue.
        if (now <= -69.0) return;
        Scale(s, static_cast<float>(DbToGain(targetLufs - now)));
        LimitPeaks(s, ceiling, looped);
        now = IntegratedLoudness(s);
        if (std::abs(now - targetLufs) < 0.1) return;
    }
}

void FadeEdges(Stereo& s, double fadeIn, double fadeOut) {
    const size_t n = s.Frames();
    // Fades longer than the sound are cut to its length, and a fade of 0 skips its loop, so
    // nothing is divided by zero. The outermost sample gets gain 0.
    const auto in = std::min(n, static_cast<size_t>(fadeIn * SampleRate));
    const auto out = std::min(n, static_cast<size_t>(fadeOut * SampleRate));
    for (size_t i = 0; i < in; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / in));
        s.l[i] *= g;
        s.r[i] *= g;
    }
    for (size_t i = 0; i < out; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / out));
        s.l[n - 1 - i] *= g;
        s.r[n - 1 - i] *= g;
    }
}

}  // namespace quill::audio_gen
