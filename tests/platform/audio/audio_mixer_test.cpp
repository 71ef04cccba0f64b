// The mixer on a (dummy) device: reserved background channels, effect voices, looping, volume, stop,
// and the silent fallback.
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include "mixer_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

using quill::testing::PeakTolerance;

// Opens the shared mixer on SDL's dummy driver before each fixture test, plays tones and checks
// the final mix through its loudest sample. Play returns a voice, which later volume, stop and
// status calls use to name that one play. Heard lets a few blocks pass after a change before it
// measures, so the check sees the new state and not the block already being mixed. The fallback
// test uses no fixture, so it closes and reopens the mixer itself.
class AudioMixerTest : public quill::testing::DeviceMixer {};

TEST_F(AudioMixerTest, TheTwoBackgroundChannelsLoopAtIndependentVolumes) {
    auto& mixer = AudioMixer::Get();
    EXPECT_EQ(mixer.Voices(), AudioMixerOptions{}.voices);
    auto loud = Tone("loud", 0.5f, 0.1), soft = Tone("soft", 0.2f, 0.1);  // shorter than the listening
    AudioMixer::Voice a = mixer.Play(*loud, 0, /*loop=*/true, 1.0f);
    // Starting at volume zero keeps this tone out of the first reading: the peak must be 0.5,
    // where both tones together could reach 0.7.
    AudioMixer::Voice b = mixer.Play(*soft, 1, /*loop=*/true, 0.0f);
    EXPECT_EQ(a.channel, 0);
    EXPECT_EQ(b.channel, 1);
    EXPECT_NEAR(Heard(), 0.5f, PeakTolerance);

    mixer.SetVolume(a, 0.0f);
    mixer.SetVolume(b, 1.0f);
    EXPECT_NEAR(Heard(), 0.2f, PeakTolerance);
    mixer.SetVolume(b, 0.5f);
    EXPECT_NEAR(Heard(), 0.1f, PeakTolerance);
    EXPECT_TRUE(mixer.IsPlaying(a));  // silent, but still looping
    EXPECT_TRUE(mixer.IsPlaying(b));

    mixer.Stop(b);
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_TRUE(mixer.IsPlaying(a));
    // Exact zero is expected here: one channel is scaled by zero and the other is stopped, so no
    // tolerance is needed.
    EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(AudioMixerTest, ANewLayerOnAReservedChannelReplacesTheOldOne) {
    auto& mixer = AudioMixer::Get();
    auto first = Tone("first", 0.5f), second = Tone("second", 0.2f);
    AudioMixer::Voice old = mixer.Play(*first, 0, true, 1.0f);
    AudioMixer::Voice now = mixer.Play(*second, 0, true, 1.0f);
    EXPECT_FALSE(mixer.IsPlaying(old));
    EXPECT_TRUE(mixer.IsPlaying(now));
    // The stale voice no longer reaches the channel.
    mixer.SetVolume(old, 0.0f);
    // Both voices name channel 0, so the channel number alone cannot tell them apart. If the old
    // voice still counted, this would halt the new layer.
    mixer.Stop(old);
    EXPECT_TRUE(mixer.IsPlaying(now));
    EXPECT_NEAR(Heard(), 0.2f, PeakTolerance);
}

TEST_F(AudioMixerTest, ClipsEndUnlessLoopingAndStopSilencesAtOnce) {
    auto& mixer = AudioMixer::Get();
    auto blip = Tone("blip", 0.4f, 0.05), loop = Tone("loop", 0.3f, 0.05);
    // Channel -1 lets the mixer pick an effect channel, which must lie above the reserved ones.
    AudioMixer::Voice once = mixer.Play(*blip, -1, false, 1.0f);
    AudioMixer::Voice again = mixer.Play(*loop, -1, true, 1.0f);
    EXPECT_GE(once.channel, AudioMixer::ReservedChannels);
    EXPECT_GE(again.channel, AudioMixer::ReservedChannels);
    EXPECT_TRUE(mixer.IsPlaying(once));
    ASSERT_TRUE(WaitForBlocks(8));  // 8 blocks of 1024 frames: well past 0.05 s
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(again));
    EXPECT_NEAR(Heard(), 0.3f, PeakTolerance);
    mixer.Stop(again);
    EXPECT_FALSE(mixer.IsPlaying(again));
    EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(AudioMixerTest, PlaysAreRecordedWithTheirClampedVolume) {
    auto& mixer = AudioMixer::Get();
    auto tone = Tone("Love", 0.1f);
    mixer.Play(*tone, 1, true, 2.0f);
    // NaN compares false with everything, so a plain range check could let it through. It must be
    // recorded as 0.
    mixer.Play(*tone, -1, false, NAN);
    ASSERT_EQ(mixer.RecentPlays().size(), 2u);
    EXPECT_EQ(mixer.RecentPlays()[0].clip, "Love");
    EXPECT_EQ(mixer.RecentPlays()[0].volume, 1.0f);
    EXPECT_TRUE(mixer.RecentPlays()[0].loop);
    EXPECT_EQ(mixer.RecentPlays()[0].reservedChannel, 1);
    EXPECT_EQ(mixer.RecentPlays()[1].volume, 0.0f);
    EXPECT_NEAR(Heard(), 0.1f, PeakTolerance);  // the NaN play is silent
}

class SmallMixerTest : public quill::testing::DeviceMixer {
    // SetUp asks for these options when it opens the mixer. With two reserved channels, this
    // leaves just channels 2 and 3 for effects.
    AudioMixerOptions Options() const override {
        AudioMixerOptions o;
        o.voices = AudioMixer::ReservedChannels + 2;
        return o;
    }
};

TEST_F(SmallMixerTest, EffectsNeverTakeTheBackgroundChannels) {
    auto& mixer = AudioMixer::Get();
    auto tone = Tone("tone", 0.1f);
    AudioMixer::Voice e1 = mixer.Play(*tone, -1, true, 1.0f);
    AudioMixer::Voice e2 = mixer.Play(*tone, -1, true, 1.0f);
    // Both effect channels hold loops that never end by themselves, so this play is dropped with
    // token 0 although channels 0 and 1 are free.
    AudioMixer::Voice dropped = mixer.Play(*tone, -1, true, 1.0f);
    EXPECT_EQ(e1.channel, 2);
    EXPECT_EQ(e2.channel, 3);
    EXPECT_EQ(dropped.token, 0u);
    EXPECT_FALSE(mixer.IsPlaying(dropped));

    EXPECT_TRUE(mixer.IsPlaying(mixer.Play(*tone, 0, true, 1.0f)));
    mixer.Stop(e1);
    AudioMixer::Voice e3 = mixer.Play(*tone, -1, false, 1.0f);
    EXPECT_EQ(e3.channel, 2);
    EXPECT_TRUE(mixer.IsPlaying(e2));
}

TEST(AudioMixerFallback, WithoutAnAudioDeviceTheGameRunsSilent) {
    // Must be set before Open, which then finds no usable driver. The old value returns when the
    // test ends.
    quill::testing::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    auto& mixer = AudioMixer::Get();
    mixer.Close();
    mixer.ClearRecentPlays();
    log::ClearRecentLines();
    EXPECT_FALSE(mixer.Open());
    EXPECT_EQ(mixer.Mode(), AudioMode::Null);
    EXPECT_FALSE(mixer.HasDevice());

    auto tone = AudioClip::Sine("tone", 440, 0.1);
    AudioMixer::Voice voice = mixer.Play(*tone, 0, true, 1.0f);
    EXPECT_EQ(voice.token, 0u);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    mixer.SetVolume(voice, 0.5f);
    mixer.Stop(voice);
    // The play is recorded even though nothing sounds, so tests without a device can still check
    // what was requested.
    EXPECT_EQ(mixer.RecentPlays().size(), 1u);
    EXPECT_EQ(tone->Samples(), nullptr);
    EXPECT_EQ(mixer.MixedBlocks(), 0u);
    mixer.Close();
    EXPECT_EQ(mixer.Mode(), AudioMode::Closed);
}

}  // namespace
}  // namespace quill::platform
