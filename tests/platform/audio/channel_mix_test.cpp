// The channel mix itself, sample by sample in a recording of the final mix: channels adding at their
// volumes with clipping, loops shorter than a block, one-shots ending exactly, and pause keeping the place.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "mixer_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "test_support.h"

namespace quill::platform {
namespace {

constexpr int Rate = 44100;

// A stereo clip already in the device's format (no conversion touches its samples), both sides equal.
std::shared_ptr<AudioClip> Pattern(const std::string& name, size_t frames,
                                   const std::function<int16_t(size_t)>& sample) {
    std::vector<int16_t> s(frames * 2);
    for (size_t i = 0; i < frames; ++i) s[2 * i] = s[2 * i + 1] = sample(i);
    return AudioClip::FromPcm(name, std::move(s), Rate, 2);
}

std::shared_ptr<AudioClip> Constant(int16_t value) {
    return Pattern("dc", Rate / 10, [=](size_t) { return value; });
}

class ChannelMix : public quill::testing::DeviceMixer {
protected:
    // The left side of the final mix while `act` runs; `act` moves the recording on to a time in seconds
    // (on the dummy driver the device mixes only then, so what happens between two waits is block-exact).
    std::vector<int16_t> Record(const std::function<void(const std::function<void(double)>&)>& act) {
        auto& mixer = AudioMixer::Get();
        const auto path = dir.Path() / "mix.wav";
        EXPECT_TRUE(mixer.StartRecording(path.string()));
        mixer.WaitUntilRecorded(0.0);
        act([&](double seconds) { mixer.WaitUntilRecorded(seconds); });
        EXPECT_TRUE(mixer.StopRecording());
        const std::vector<int16_t> both = quill::testing::ReadWavSamples(path);
        std::vector<int16_t> left;
        for (size_t i = 0; i + 1 < both.size(); i += 2) {
            EXPECT_EQ(both[i], both[i + 1]) << "frame " << i / 2;
            if (both[i] != both[i + 1]) break;
            left.push_back(both[i]);
        }
        return left;
    }
    static size_t FirstSound(const std::vector<int16_t>& mix, size_t from = 0) {
        while (from < mix.size() && mix[from] == 0) ++from;
        return from;
    }
    quill::testing::TempDir dir;
};

TEST_F(ChannelMix, ChannelsAddAtTheirVolumesAndClipAtTheLimits) {
    struct Case {
        int16_t a;
        float volumeA;
        int16_t b;
        float volumeB;
        int peak;
    };
    auto& mixer = AudioMixer::Get();
    for (const Case& c : {Case{20000, 1.0f, 20000, 0.5f, 30000}, Case{20000, 1.0f, -20000, 0.25f, 15000},
                          Case{20000, 1.0f, 20000, 1.0f, 32767}, Case{-20000, 1.0f, -20000, 1.0f, 32768}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.a << " at " << c.volumeA << " + " << c.b << " at " << c.volumeB);
        auto a = Constant(c.a), b = Constant(c.b);
        // Each case replaces the last on the two background channels.
        mixer.Play(*a, 0, true, c.volumeA);
        mixer.Play(*b, 1, true, c.volumeB);
        EXPECT_EQ(Heard(), static_cast<float>(c.peak) / 32768.0f);
    }
}

TEST_F(ChannelMix, ALoopShorterThanABlockRepeatsSeamlesslyWithinIt) {
    constexpr size_t Frames = 100;  // a block is 1024 frames: the loop wraps mid-block, ten times a block
    auto pattern = [](size_t i) { return static_cast<int16_t>(1000 + 50 * i); };
    auto clip = Pattern("short", Frames, pattern);
    auto& mixer = AudioMixer::Get();
    const std::vector<int16_t> mix = Record([&](auto waitUntil) {
        mixer.Play(*clip, -1, true, 1.0f);
        waitUntil(0.25);
    });
    const size_t start = FirstSound(mix);
    ASSERT_GT(mix.size(), start + 8 * 1024);
    for (size_t f = start; f < start + 8 * 1024; ++f)
        ASSERT_EQ(mix[f], pattern((f - start) % Frames)) << "frame " << f - start << " of the loop";
}

TEST_F(ChannelMix, AOneShotPlaysEachSampleOnceThenFreesItsChannel) {
    constexpr size_t Frames = 1500;  // ends part-way through the second block
    auto pattern = [](size_t i) { return static_cast<int16_t>(1 + i); };
    auto clip = Pattern("once", Frames, pattern);
    auto& mixer = AudioMixer::Get();
    AudioMixer::Voice voice;
    const std::vector<int16_t> mix = Record([&](auto waitUntil) {
        voice = mixer.Play(*clip, -1, false, 1.0f);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        waitUntil(0.2);
    });
    const size_t start = FirstSound(mix);
    ASSERT_GT(mix.size(), start + Frames + 1024);
    for (size_t f = 0; f < Frames; ++f) ASSERT_EQ(mix[start + f], pattern(f)) << "frame " << f;
    EXPECT_EQ(FirstSound(mix, start + Frames), mix.size()) << "silence after its last sample";
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.Play(*clip, -1, false, 1.0f).channel, voice.channel) << "the first free channel again";
}

TEST_F(ChannelMix, PausingKeepsEachChannelsPlaceAndItStillCountsAsPlaying) {
    auto ramp = [](size_t i) { return static_cast<int16_t>(1 + i); };
    auto clip = Pattern("ramp", Rate, ramp);
    auto& mixer = AudioMixer::Get();
    AudioMixer::Voice voice;
    const std::vector<int16_t> mix = Record([&](auto waitUntil) {
        voice = mixer.Play(*clip, 0, true, 1.0f);
        waitUntil(0.1);
        mixer.SetPaused(true);
        waitUntil(0.2);
        EXPECT_TRUE(mixer.IsPlaying(voice));
        mixer.SetPaused(false);
        waitUntil(0.3);
    });
    const size_t start = FirstSound(mix);
    size_t end = start;
    while (end < mix.size() && mix[end] != 0) ++end;
    const size_t resumed = FirstSound(mix, end);
    ASSERT_GT(end, start);
    ASSERT_LT(resumed, mix.size()) << "it sounds again after the pause";
    EXPECT_GE(resumed - end, 2u * 1024) << "silent while paused";
    EXPECT_EQ(mix[resumed], mix[end - 1] + 1) << "it goes on from the sample after the last one heard";
    for (size_t f = start; f < end; ++f) ASSERT_EQ(mix[f], ramp(f - start));
    EXPECT_TRUE(mixer.IsPlaying(voice));
}

// A level change, or a halt, moves sample by sample: no step in the mix is larger than an even ramp's.
TEST_F(ChannelMix, VolumeChangesRampOverABlockAndAHaltFadesOverAFewMilliseconds) {
    constexpr int16_t Level = 20000;
    struct Case {
        const char* what;
        std::function<void(const AudioMixer::Voice&)> change;
        int16_t after;
        size_t rampFrames;  // the whole move, from the first changed sample to the last
    };
    const auto haltFrames = static_cast<size_t>(std::lround(AudioMixer::HaltSeconds * Rate));
    const Case cases[] = {
        {"halving the volume", [](const AudioMixer::Voice& v) { AudioMixer::Get().SetVolume(v, 0.5f); },
         Level / 2, 1024},
        {"muting it", [](const AudioMixer::Voice& v) { AudioMixer::Get().SetVolume(v, 0.0f); }, 0, 1024},
        {"halting it", [](const AudioMixer::Voice& v) { AudioMixer::Get().Stop(v); }, 0, haltFrames},
        {"halting it and starting another on its channel at once",
         [](const AudioMixer::Voice& v) {
             static auto silence = Constant(0);
             AudioMixer::Get().Stop(v);
             AudioMixer::Get().Play(*silence, 0, true, 1.0f);
         },
         0, haltFrames},
        {"replacing it on its channel",
         [](const AudioMixer::Voice&) {
             static auto silence = Constant(0);
             AudioMixer::Get().Play(*silence, 0, true, 1.0f);
         },
         0, haltFrames},
    };
    auto& mixer = AudioMixer::Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto clip = Constant(Level);
        const std::vector<int16_t> mix = Record([&](auto waitUntil) {
            const AudioMixer::Voice voice = mixer.Play(*clip, 0, true, 1.0f);
            waitUntil(0.1);
            c.change(voice);
            waitUntil(0.2);
        });
        const size_t start = FirstSound(mix);
        size_t first = start;
        while (first < mix.size() && mix[first] == Level) ++first;
        ASSERT_LT(first, mix.size()) << "the change is heard";
        ASSERT_GT(first, start + 1024) << "full level before the change";
        size_t last = first;
        while (last < mix.size() && mix[last] != c.after) ++last;
        EXPECT_EQ(last - first + 1, c.rampFrames) << "frames from the old level to the new";
        const double step = std::abs(Level - c.after) / static_cast<double>(c.rampFrames);
        for (size_t f = first - 1; f < last; ++f)
            ASSERT_LE(std::abs(mix[f + 1] - mix[f]), step + 1.0) << "frame " << f - first;
        for (size_t f = last; f < std::min(mix.size(), last + 2048); ++f) ASSERT_EQ(mix[f], c.after);
    }
}

TEST_F(ChannelMix, FreeingAClipHaltsTheChannelsPlayingIt) {
    auto& mixer = AudioMixer::Get();
    // Steady levels, not tones: a block mixed between two plays would shift one tone's phase and change
    // their sum.
    auto keep = Pattern("keep", Rate / 10, [](size_t) { return int16_t{6554}; });  // 0.2
    std::shared_ptr<AudioClip> dropped =
        Pattern("dropped", Rate / 10, [](size_t) { return int16_t{9830}; });  // 0.3, twice: 0.6
    mixer.Play(*keep, 1, true, 1.0f);
    AudioMixer::Voice a = mixer.Play(*dropped, 0, true, 1.0f);
    AudioMixer::Voice b = mixer.Play(*dropped, -1, true, 1.0f);
    EXPECT_NEAR(Heard(), 0.8f, quill::testing::PeakTolerance);
    dropped.reset();
    EXPECT_FALSE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_NEAR(Heard(), 0.2f, quill::testing::PeakTolerance);
}

}  // namespace
}  // namespace quill::platform
