// Audio clips: WAV files and PCM, with and without a device.
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <fstream>

#include "mixer_fixture.h"
#include "platform/log/log.h"
#include "test_support.h"

namespace quill::platform {
namespace {

namespace fs = std::filesystem;

// The stream closes when the function returns, so the file is complete for the load that follows.
// Binary mode keeps bytes that look like newlines from being translated.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// `frames` frames of a quiet square wave.
std::vector<int16_t> Samples(size_t frames, int channels) {
    // Channels are interleaved, so a frame takes one sample per channel, and the wave below
    // changes sign every 50 samples, not every 50 frames.
    std::vector<int16_t> s(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i / 50) % 2 ? 3000 : -3000;
    return s;
}

class AudioClipFiles : public ::testing::Test {
protected:
    // The mixer is shared by the whole process, so a device left open by an earlier test is closed
    // here. The null check on Samples depends on it.
    void SetUp() override { AudioMixer::Get().Close(); }
    quill::testing::TempDir dir;
};

TEST_F(AudioClipFiles, WavFilesAreNamedAfterTheirStemAndKnowTheirLength) {
    struct Case {
        const char* file;
        size_t frames;
        int rate, channels;
        double seconds;
    };
    // The length is frames over rate, whatever the channel count: 44100 stereo frames at 22050 Hz
    // last 2 s. Only the last extension is dropped from a name, which leaves "sounds.Rain", and a
    // file with no frames is still a valid clip of length 0.
    for (const Case& c :
         {Case{"Love.wav", 22050, 44100, 1, 0.5}, Case{"sounds.Rain.wav", 44100, 22050, 2, 2.0},
          Case{"Empty.wav", 0, 44100, 1, 0.0}}) {
        const fs::path path = dir.Path() / c.file;
        WriteFile(path, EncodeWav(Samples(c.frames, c.channels), c.rate, c.channels));
        auto clip = AudioClip::LoadFile(path.string());
        ASSERT_NE(clip, nullptr) << c.file;
        EXPECT_EQ(clip->Name(), path.stem().string());
        EXPECT_DOUBLE_EQ(clip->Length(), c.seconds) << c.file;
        EXPECT_EQ(clip->Samples(), nullptr);  // nothing to decode for without a device
    }
    // A name passed in takes precedence over the file's stem.
    auto named = AudioClip::LoadFile((dir.Path() / "Love.wav").string(), "Bgm_Garden");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Name(), "Bgm_Garden");
}

TEST_F(AudioClipFiles, UnreadableFilesGiveNullAndAnErrorLine) {
    WriteFile(dir.Path() / "text.wav", {'h', 'e', 'l', 'l', 'o'});
    std::vector<uint8_t> cut = EncodeWav(Samples(100, 1), 44100, 1);
    cut.resize(30);  // a RIFF header that stops short
    WriteFile(dir.Path() / "cut.wav", cut);
    // The first four bytes are the real Ogg signature, so recognising the format is not enough for
    // the load to succeed.
    WriteFile(dir.Path() / "fake.ogg", {'O', 'g', 'g', 'S', 0, 0, 0});
    for (const char* name : {"missing.wav", "text.wav", "cut.wav", "fake.ogg"}) {
        // Cleared for each file, so the error line found below must come from this load.
        log::ClearRecentLines();
        EXPECT_EQ(AudioClip::LoadFile((dir.Path() / name).string()), nullptr) << name;
        ASSERT_FALSE(log::RecentLines().empty()) << name;
        EXPECT_EQ(log::RecentLines().back().level, log::Level::Error) << name;
    }
}

TEST(AudioClip, PcmNeedsAWholeNumberOfFramesInAKnownFormat) {
    struct Case {
        size_t samples;
        int rate, channels;
        bool ok;
    };
    // The first number counts samples, not frames: 44100 samples in stereo are 22050 frames, or
    // 0.5 s. Three samples in stereo leave half a frame over, while 18 samples divide evenly by 9,
    // so that case fails on the channel count alone.
    for (const Case& c : {Case{44100, 44100, 1, true}, Case{44100, 44100, 2, true}, Case{0, 8000, 1, true},
                          Case{3, 44100, 2, false}, Case{10, 0, 1, false}, Case{10, -44100, 1, false},
                          Case{10, 44100, 0, false}, Case{18, 44100, 9, false}}) {
        auto clip = AudioClip::FromPcm("pcm", std::vector<int16_t>(c.samples), c.rate, c.channels);
        EXPECT_EQ(clip != nullptr, c.ok)
            << c.samples << " samples, " << c.rate << " Hz, " << c.channels << " ch";
        if (clip) {
            // The integer division loses nothing, because a clip with a partial frame was refused
            // above.
            EXPECT_DOUBLE_EQ(clip->Length(), static_cast<double>(c.samples / c.channels) / c.rate);
        }
    }
}

class AudioClipOnDevice : public quill::testing::DeviceMixer {
protected:
    quill::testing::TempDir dir;
};

TEST_F(AudioClipOnDevice, FileClipsDecodeAndSound) {
    std::vector<int16_t> square(44100);
    // 16384 is half of the 16-bit full scale of 32768, hence the peak of 0.5 expected below.
    for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 16384 : -16384;
    const fs::path path = dir.Path() / "Square.wav";
    WriteFile(path, EncodeWav(square, 44100, 1));
    auto clip = AudioClip::LoadFile(path.string());
    ASSERT_NE(clip, nullptr);
    EXPECT_NE(clip->Samples(), nullptr);
    EXPECT_NEAR(clip->Length(), 1.0, 1e-6);
    AudioMixer::Get().Play(*clip, 0, true, 1.0f);
    EXPECT_NEAR(Heard(), 0.5f, quill::testing::PeakTolerance);
}

// Two clips share one file, one decoded by Prepare and the other by Play. The length of 22050 /
// 44100 = 0.5 s is known before either has happened.
TEST_F(AudioClipOnDevice, AClipLoadedToDecodeLaterKnowsItsLengthAndDecodesWhenPreparedOrPlayed) {
    const fs::path path = dir.Path() / "Square.wav";
    WriteFile(path, EncodeWav(std::vector<int16_t>(22050, 16384), 44100, 1));
    auto prepared = AudioClip::LoadFile(path.string(), "prepared", AudioLoad::DecodeLater);
    auto played = AudioClip::LoadFile(path.string(), "played", AudioLoad::DecodeLater);
    ASSERT_NE(prepared, nullptr);
    ASSERT_NE(played, nullptr);
    EXPECT_DOUBLE_EQ(prepared->Length(), 0.5);
    EXPECT_FALSE(prepared->Decoded());
    prepared->Prepare();
    EXPECT_TRUE(prepared->Decoded());
    // Decoding belongs to the clip and not to the file: preparing the first leaves the second
    // untouched.
    EXPECT_FALSE(played->Decoded());
    EXPECT_TRUE(AudioMixer::Get().IsPlaying(AudioMixer::Get().Play(*played, 0, true, 1.0f)));
    EXPECT_TRUE(played->Decoded());
    EXPECT_NEAR(Heard(), 0.5f, quill::testing::PeakTolerance);
}

TEST_F(AudioClipOnDevice, AClipMadeBeforeTheDeviceOpenedPlaysOnIt) {
    auto& mixer = AudioMixer::Get();
    // The fixture's device is closed first, so the tone is made without one and has no samples
    // until Play needs them.
    mixer.Close();
    auto tone = Tone("early", 0.25f);
    EXPECT_EQ(tone->Samples(), nullptr);
    ASSERT_TRUE(mixer.Open());
    EXPECT_TRUE(mixer.IsPlaying(mixer.Play(*tone, 1, true, 1.0f)));
    EXPECT_NEAR(Heard(), 0.25f, quill::testing::PeakTolerance);
    // A reopened device gets its own copy.
    mixer.Close();
    ASSERT_TRUE(mixer.Open());
    EXPECT_TRUE(mixer.IsPlaying(mixer.Play(*tone, 1, true, 1.0f)));
    EXPECT_NEAR(Heard(), 0.25f, quill::testing::PeakTolerance);
}

}  // namespace
}  // namespace quill::platform
