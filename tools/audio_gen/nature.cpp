// Forest and river: filtered noise shaped by slow looping curves, with events that wrap around the loop.
#include "audio_gen/nature.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quill::audio_gen {
namespace {

// Makes the looping forest and river beds from filtered noise and lays short events over them.
// Forest and River each draw from one Rng with a fixed seed per variant: WideNoise gives the raw
// material, FilterLooped colours it, and curves from LoopCurve set its level through Multiply.
// Bird calls and bubbles are then added at random times with wrapping on, so one that runs past
// the end carries on at the start. As the random numbers come from a single sequence, adding or
// moving a draw changes everything drawn after it.
constexpr double TwoPi = 2.0 * std::numbers::pi;

std::vector<float> Noise(Rng& rng, size_t frames) {
    std::vector<float> x(frames);
    for (float& v : x) v = static_cast<float>(rng.Uniform() * 2.0 - 1.0);
    return x;
}

// A smooth random curve between lo and hi that repeats exactly after `frames` (cosine steps between
// points about `spacing` seconds apart).
std::vector<float> LoopCurve(Rng& rng, size_t frames, double spacing, double lo, double hi) {
    // A 60 s loop with 3 s spacing gets 20 points. The spacing is then stretched to fit a whole
    // number of steps into the loop, and at least two points are kept so the curve can move.
    const auto points =
        std::max<size_t>(2, static_cast<size_t>(std::lround(frames / (spacing * SampleRate))));
    std::vector<double> value(points);
    for (double& v : value) v = rng.Range(lo, hi);
    std::vector<float> curve(frames);
    const double step = static_cast<double>(frames) / static_cast<double>(points);
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) / step;
        const auto k = static_cast<size_t>(at);
        const double u = at - static_cast<double>(k);
        // The weight runs from 0 to 1 and is level at both ends, so the curve has no corners at
        // the points and stays between lo and hi.
        const double w = 0.5 - 0.5 * std::cos(std::numbers::pi * u);
        // The index wraps, so the last step leads back to the first point and the loop closes
        // without a jump.
        curve[i] = static_cast<float>(value[k % points] * (1 - w) + value[(k + 1) % points] * w);
    }
    return curve;
}

// Two channels of noise that share part of their signal, so the sound is wide but not hollow.
Stereo WideNoise(Rng& rng, size_t frames, float shared) {
    const std::vector<float> common = Noise(rng, frames), left = Noise(rng, frames),
                             right = Noise(rng, frames);
    Stereo s(frames);
    // The squares of the two weights add up to 1, so the level does not depend on the share: 0.6
    // shared leaves 0.8 own. shared must lie within -1 to 1, or the root has no real value.
    const float own = std::sqrt(1.0f - shared * shared);
    for (size_t i = 0; i < frames; ++i) {
        s.l[i] = shared * common[i] + own * left[i];
        s.r[i] = shared * common[i] + own * right[i];
    }
    return s;
}

// Both sides get the same filter settings, each through the single-channel overload.
void FilterLooped(Stereo& s, const Biquad& f) {
    FilterLooped(s.l, f);
    FilterLooped(s.r, f);
}

// The curve must hold at least as many values as s has frames. One gain for both sides keeps the
// stereo image still.
void Multiply(Stereo& s, const std::vector<float>& curve) {
    for (size_t i = 0; i < s.Frames(); ++i) {
        s.l[i] *= curve[i];
        s.r[i] *= curve[i];
    }
}

// A bird's call far away: syllables of gliding whistles, dulled and with a few soft echoes off the trees.
struct Syllable {
    double start, length, from, to;  // seconds, seconds, Hz, Hz
    double trill = 0;                // Hz of a fast flutter, 0 for none
};

std::vector<float> Call(const std::vector<Syllable>& syllables) {
    double end = 0;
    for (const Syllable& s : syllables) end = std::max(end, s.start + s.length);
    // The extra 0.3 s leaves room for the echoes. The end is the maximum over all syllables, so
    // they may overlap or come in any order.
    const auto frames = static_cast<size_t>((end + 0.3) * SampleRate);
    std::vector<float> x(frames, 0.0f);
    for (const Syllable& s : syllables) {
        const auto first = static_cast<size_t>(s.start * SampleRate);
        const auto n = static_cast<size_t>(s.length * SampleRate);
        double phase = 0;
        for (size_t i = 0; i < n && first + i < frames; ++i) {
            const double u = static_cast<double>(i) / static_cast<double>(n);
            const double hz = s.from + (s.to - s.from) * u;
            phase += TwoPi * hz / SampleRate;
            double env = std::sin(std::numbers::pi * u);
            // Squaring the half sine softens both ends: a quarter of the way in, the level is 0.5
            // instead of 0.71.
            env *= env;
            if (s.trill > 0)
                env *= 0.6 + 0.4 * std::sin(TwoPi * s.trill * static_cast<double>(i) / SampleRate);
            x[first + i] += static_cast<float>(env * (std::sin(phase) + 0.12 * std::sin(2 * phase)));
        }
    }
    Biquad dull = Biquad::LowPass(4200);
    for (float& v : x) v = dull.Process(v);
    std::vector<float> wet(x);
    // The delays are counted in frames, so their length in seconds follows SampleRate.
    const int taps[3] = {1630, 2690, 4280};
    const float gains[3] = {0.32f, 0.22f, 0.14f};
    for (int t = 0; t < 3; ++t) {
        // Reads from the dry x, not from wet, so each tap adds a single echo and echoes do not
        // echo again.
        for (size_t i = static_cast<size_t>(taps[t]); i < frames; ++i)
            wet[i] += gains[t] * x[i - static_cast<size_t>(taps[t])];
    }
    return wet;
}

std::vector<float> BirdCall(Rng& rng, int species) {
    std::vector<Syllable> s;
    switch (species) {
        case 0: {  // "tee-oo"
            const double f = rng.Range(2800, 3400);
            s.push_back({0.0, 0.15, f, f * 0.94});
            s.push_back({0.2, 0.22, f * 0.78, f * 0.72});
            break;
        }
        case 1: {  // a falling trill
            const int count = rng.Int(8, 14);
            const double f = rng.Range(3800, 4600);
            for (int i = 0; i < count; ++i) {
                // Each whistle sits 1.5% of f lower than the one before and also falls within
                // itself: with f = 4000, the fifth is centred on 3760 Hz and glides from 3948 to
                // 3572.
                const double hz = f * (1.0 - 0.015 * i);
                s.push_back({i * 0.055, 0.038, hz * 1.05, hz * 0.95});
            }
            break;
        }
        case 2: {  // a warble
            const int count = rng.Int(4, 8);
            double t = 0;
            for (int i = 0; i < count; ++i) {
                // The two ends are drawn separately, so a syllable may rise or fall.
                const double a = rng.Range(2400, 4400), b = rng.Range(2400, 4400),
                             len = rng.Range(0.06, 0.11);
                s.push_back({t, len, a, b, rng.Chance(0.3) ? 30.0 : 0.0});
                t += len + rng.Range(0.02, 0.07);
            }
            break;
        }
        default:  // a far cuckoo: two low falling notes
            s.push_back({0.0, 0.22, 690, 670});
            s.push_back({0.34, 0.3, 565, 550});
            break;
    }
    return Call(s);
}

// Calls scattered over the loop, `meanGap` seconds apart on average; the birds go through busier and
// quieter spells (about half a minute each), so no stretch of the loop sounds like another.
void Scatter(Stereo& out, Rng& rng, double meanGap, const std::vector<int>& species, float lo, float hi) {
    const double seconds = static_cast<double>(out.Frames()) / SampleRate;
    const std::vector<float> spell = LoopCurve(rng, out.Frames(), 30.0, 0.55, 1.8);
    auto gapAt = [&](double t) {
        const auto i = std::min(out.Frames() - 1, static_cast<size_t>(t * SampleRate));
        return meanGap * spell[i];
    };
    for (double t = rng.Range(0.5, meanGap); t < seconds; t += gapAt(t) * rng.Range(0.5, 1.5)) {
        const int kind = species[static_cast<size_t>(rng.Int(0, static_cast<int>(species.size())))];
        const float gain = static_cast<float>(DbToGain(rng.Range(lo, hi)));
        const float pan = static_cast<float>(rng.Range(-0.75, 0.75));
        std::vector<float> call = BirdCall(rng, kind);
        out.AddMono(call, std::lround(t * SampleRate), gain, pan, true);
        // Birds often answer themselves once.
        if (rng.Chance(0.45))
            out.AddMono(call, std::lround((t + rng.Range(0.8, 1.6)) * SampleRate), gain * 0.8f, pan, true);
    }
}

}  // namespace

// Any variant other than 1 gets the settings of variant 2.
Stereo Forest(int variant, double seconds) {
    const auto frames = static_cast<size_t>(seconds * SampleRate);
    Rng rng(variant == 1 ? 0xF0125701 : 0xF0125702);
    // Gusts: how strongly the wind blows, in slow swells.
    std::vector<float> gust = LoopCurve(rng, frames, variant == 1 ? 3.0 : 4.0, 0.25, 1.0);
    Stereo whoosh = WideNoise(rng, frames, 0.5f);
    FilterLooped(whoosh, Biquad::LowPass(520, 0.6));
    FilterLooped(whoosh, Biquad::HighPass(90));
    std::vector<float> whooshLevel(gust);
    // Keeps some wind in the lulls: a gust of 0.25 still gives 0.44.
    for (float& g : whooshLevel) g = 0.25f + 0.75f * g;
    Multiply(whoosh, whooshLevel);

    // The leaves: a brighter rustle that flutters quickly and follows the gusts.
    Stereo leaves = WideNoise(rng, frames, 0.2f);
    FilterLooped(leaves, Biquad::BandPass(2600, 0.55));
    FilterLooped(leaves, Biquad::LowPass(6500, 0.7));
    std::vector<float> flutter = LoopCurve(rng, frames, 0.09, 0.35, 1.0);
    // The square makes the leaves drop away faster than the wind: at a gust of 0.5 the whoosh has
    // a gain of 0.625, the leaves 0.25 before their flutter.
    for (size_t i = 0; i < frames; ++i) flutter[i] *= gust[i] * gust[i];
    Multiply(leaves, flutter);

    Stereo out(frames);
    out.Add(whoosh, 1.0f);
    out.Add(leaves, variant == 1 ? 0.5f : 0.38f);
    // Only the wind and leaves are turned down here; the birds come afterwards, so their decibel
    // ranges apply in full.
    Scale(out, static_cast<float>(DbToGain(-12)));
    if (variant == 1) {
        Scatter(out, rng, 5.5, {0, 1, 2}, -26, -18);
    } else {
        Scatter(out, rng, 2.2, {0, 1, 2, 2}, -27, -18);
        Scatter(out, rng, 13.0, {3}, -26, -22);
    }
    return out;
}

Stereo River(int variant, double seconds) {
    const auto frames = static_cast<size_t>(seconds * SampleRate);
    Rng rng(variant == 1 ? 0x12176501 : 0x12176502);
    // The body of the water: a low rush and a brighter babble that swell with the current.
    Stereo rush = WideNoise(rng, frames, 0.6f);
    FilterLooped(rush, Biquad::LowPass(variant == 1 ? 420 : 320, 0.7));
    FilterLooped(rush, Biquad::HighPass(60));
    Stereo babble = WideNoise(rng, frames, 0.3f);
    FilterLooped(babble, Biquad::BandPass(variant == 1 ? 1500 : 1100, 0.7));
    FilterLooped(babble, Biquad::LowPass(5000, 0.7));
    std::vector<float> current = LoopCurve(rng, frames, 1.6, 0.7, 1.0);
    std::vector<float> ripple = LoopCurve(rng, frames, 0.07, 0.3, 1.0);
    // The babble follows the slow current as well as its own ripple, so its gain ranges from 0.21
    // to 1.
    for (size_t i = 0; i < frames; ++i) ripple[i] *= current[i];
    Multiply(rush, current);
    Multiply(babble, ripple);

    Stereo out(frames);
    out.Add(rush, variant == 1 ? 0.9f : 1.3f);
    out.Add(babble, variant == 1 ? 0.45f : 0.4f);

    // Bubbles: small resonances whose pitch rises as they close (a bubble of radius r rings near 3.3/r Hz).
    const double rate = variant == 1 ? 22.0 : 48.0;
    const double total = seconds * rate;
    // The count depends on the length, so the density stays the same: 60 s at 22 per second makes
    // 1320 bubbles.
    for (int b = 0; b < static_cast<int>(total); ++b) {
        const double t = rng.Range(0, seconds);
        const double radius = rng.Range(variant == 1 ? 0.0015 : 0.0018, variant == 1 ? 0.0045 : 0.006);
        const double f0 = 3.3 / radius;
        const double tau = rng.Range(0.008, 0.03);
        // After five time constants the decay is down to e^-5, under 1%, so the cut at the end is
        // hardly heard.
        const auto n = static_cast<size_t>(tau * 5 * SampleRate);
        std::vector<float> bubble(n);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            const double s = static_cast<double>(i) / SampleRate;
            // The factor grows by 0.44 per tau: a bubble of radius 0.003 starts at 1100 Hz and
            // reaches 1584 Hz after one tau.
            phase += TwoPi * f0 * (1.0 + 2.2 * s / tau * 0.2) / SampleRate;
            const double attack = std::min(1.0, s / 0.0015);
            bubble[i] = static_cast<float>(attack * std::exp(-s / tau) * std::sin(phase));
        }
        // Larger bubbles are louder as well as lower: radius 0.006 gains a factor of 1.41, 0.0015
        // gets 0.71.
        const float gain = static_cast<float>(DbToGain(rng.Range(-34, -22)) * std::sqrt(radius / 0.003));
        out.AddMono(bubble, std::lround(t * SampleRate), gain, static_cast<float>(rng.Range(-0.8, 0.8)),
                    true);
    }
    // Unlike in Forest, this comes last, so it lowers the bubbles along with the water.
    Scale(out, static_cast<float>(DbToGain(-10)));
    return out;
}

}  // namespace quill::audio_gen
