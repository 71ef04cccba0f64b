// Audio sources through the frame loop: timed silent plays headless, and the background layers and
// one-shots on a (dummy) device.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "mixer_fixture.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::PeakTolerance;

// Checks audio sources in two settings. With the mixer closed, a source times its own play by
// stepped frames, and the tests read its state and the mixer's record of plays. On the dummy
// device the same calls must also be heard in the final mix. An engine creates the objects that
// carry the sources and moves time on through Step.
class SilentAudioSource : public ::testing::Test {
protected:
    // The mixer is shared by all tests in the process, so an earlier device and earlier play
    // records must go before a test counts its own.
    void SetUp() override {
        AudioMixer::Get().Close();
        AudioMixer::Get().ClearRecentPlays();
        source = e.Create("BgmSource")->AddComponent<AudioSource>();
    }
    Engine e;
    AudioSource* source = nullptr;
};

TEST_F(SilentAudioSource, APlayLastsTheClipsLengthInRealFrameTime) {
    source->SetClip(AudioClip::Sine("Se_Jump", 440, 1.5));
    e.world.Time().timeScale = 0.0f;  // paused game time does not hold sounds back
    source->Play();
    // A frame is 1/30 s, so 44 frames make about 1.47 s, just short of the 1.5 s clip.
    e.Step(44);
    EXPECT_TRUE(source->IsPlaying());
    e.Step(1);  // frame 45: 1.5 s
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    // 200 frames are about 6.7 s, over four times the clip's length, so only looping can keep it
    // playing.
    e.Step(200);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_EQ(AudioMixer::Get().RecentPlays().size(), 2u);
    EXPECT_FALSE(AudioMixer::Get().RecentPlays()[0].loop);
    EXPECT_TRUE(AudioMixer::Get().RecentPlays()[1].loop);
}

TEST_F(SilentAudioSource, ChangingTheClipDisablingOrDestroyingStopsIt) {
    // Ten seconds far outlasts the single frame stepped below, so a stop can only come from the
    // action under test.
    auto clip = AudioClip::Sine("Bgm_Garden", 440, 10);
    struct Case {
        const char* what;
        std::function<void(Engine&, AudioSource*)> act;
    };
    const Case cases[] = {
        {"another clip", [](Engine&, AudioSource* s) { s->SetClip(AudioClip::Sine("Bgm_Puzzle", 440, 10)); }},
        {"source disabled", [](Engine&, AudioSource* s) { s->SetEnabled(false); }},
        {"object deactivated", [](Engine&, AudioSource* s) { s->GetObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        AudioSource* s = e.Create(c.what)->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(true);
        s->Play();
        e.Step();
        c.act(e, s);
        EXPECT_FALSE(s->IsPlaying()) << c.what;
    }
    // The same clip again changes nothing.
    source->SetClip(clip);
    source->Play();
    source->SetClip(clip);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(SilentAudioSource, BadRequestsAreLoggedAndChangeNothing) {
    log::ClearRecentLines();
    source->Play();  // no clip
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(nullptr);
    source->SetReservedChannel(1);
    source->SetReservedChannel(2);
    // The mixer takes -1 as a request for an effect channel, but a source refuses it and keeps
    // channel 1.
    source->SetReservedChannel(-1);
    EXPECT_EQ(source->ReservedChannel(), 1);
    source->SetClip(AudioClip::Sine("Se_Tap", 440, 1));
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(AudioMixer::Get().RecentPlays().empty());
    size_t complaints = 0;
    for (const auto& line : log::RecentLines()) complaints += line.level >= log::Level::Warn;
    // The five are the play without a clip, the null one-shot, the channels 2 and -1, and the play
    // while disabled. Setting channel 1 is valid and logs nothing.
    EXPECT_EQ(complaints, 5u);

    struct VolumeCase {
        float in, out;
    };
    for (auto [in, out] :
         {VolumeCase{0.25f, 0.25f}, VolumeCase{-1, 0}, VolumeCase{3, 1}, VolumeCase{NAN, 0}}) {
        source->SetVolume(in);
        EXPECT_EQ(source->Volume(), out) << in;
    }
}

class AudioSourceOnDevice : public quill::testing::DeviceMixer {
protected:
    // Only prepares the layer; the caller starts it. Looping keeps the 0.2 s tone sounding through
    // several measurements.
    AudioSource* Layer(const std::string& name, int channel, float amplitude) {
        auto* s = e.Create(name)->AddComponent<AudioSource>();
        s->SetClip(Tone(name, amplitude, 0.2));
        s->SetLoop(true);
        s->SetReservedChannel(channel);
        return s;
    }
    // The fixture's TearDown closes the mixer before this member is destroyed, so the remaining
    // sources are torn down with the mixer already closed.
    Engine e;
};

TEST_F(AudioSourceOnDevice, TwoBackgroundLayersLoopWithIndependentVolumes) {
    AudioSource* music = Layer("Bgm_Garden", 0, 0.5f);
    AudioSource* nature = Layer("Bgm_Nature", 1, 0.2f);
    music->Play();
    nature->SetVolume(0.0f);
    nature->Play();
    e.Step(3);
    EXPECT_NEAR(Heard(), 0.5f, PeakTolerance);

    // A cross-fade drives both volumes while they play.
    music->SetVolume(0.0f);
    nature->SetVolume(1.0f);
    // No frame is stepped after the volume changes, so they must reach the playing channels
    // directly.
    EXPECT_NEAR(Heard(), 0.2f, PeakTolerance);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_TRUE(nature->IsPlaying());

    nature->Stop();
    EXPECT_FALSE(nature->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(Heard(), 0.0f);
    // The layer kept looping at volume zero, so raising the volume brings it back without another
    // Play.
    music->SetVolume(1.0f);
    EXPECT_NEAR(Heard(), 0.5f, PeakTolerance);
    Destroy(&music->GetObject());
    e.Step();
    EXPECT_EQ(Heard(), 0.0f);
}

TEST_F(AudioSourceOnDevice, OneShotsSoundAtTheSourcesVolumeAndKeepTheirClipAlive) {
    AudioSource* source = e.Create("SeSource")->AddComponent<AudioSource>();
    source->SetVolume(0.5f);
    std::shared_ptr<AudioClip> clip = Tone("Se_Carrot", 0.8f, 2.0);
    std::weak_ptr<AudioClip> watch = clip;
    // The move gives away the test's only owning reference. The weak pointer then shows whether
    // the play keeps the clip alive.
    source->PlayOneShot(std::move(clip), 0.5f);
    EXPECT_FALSE(watch.expired());
    EXPECT_NEAR(AudioMixer::Get().RecentPlays().back().volume, 0.25f, 1e-6f);
    // The source's volume and the one-shot's multiply: 0.5 * 0.5 = 0.25, and the 0.8 tone is heard
    // at 0.2.
    EXPECT_NEAR(Heard(), 0.8f * 0.25f, PeakTolerance);
    EXPECT_FALSE(source->IsPlaying());  // one-shots are not the source's clip

    source->Stop();
    // Stop also ends one-shots and lets go of their clip at once, with no frame stepped in
    // between.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(Heard(), 0.0f);
}

}  // namespace
}  // namespace quill::platform
