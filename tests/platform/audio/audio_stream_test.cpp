// Streamed clips on SDL's dummy device: heard at their volume, looping, other rates and layouts converted,
// damaged files; and the recording of the final mix.
#include "platform/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <thread>

#include "audio_gen/ogg_vorbis.h"
#include "mixer_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/log/log.h"
#include "test_support.h"

namespace quill::platform {
namespace {

using quill::testing::TempDir;

// An Ogg Vorbis tone of `seconds`, peak `amplitude`.
std::filesystem::path WriteTone(const TempDir& dir, const std::string& name, double seconds, float amplitude,
                                int channels = 2, int rate = 44100) {
    // The cast drops any part frame: 0.25 s at 44100 gives 11025 frames.
    audio_gen::Stereo s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.Frames(); ++i) {
        // At 44100 one cycle of 441 Hz is exactly 100 frames, so a sample lands on the crest and
        // the peak is `amplitude` itself, which the tests compare with what they hear. Both sides
        // are equal, so a mono encoding keeps the same level.
        s.l[i] = s.r[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 441.0 * i / rate));
    }
    const std::vector<uint8_t> bytes = audio_gen::EncodeVorbis(s, channels, 0.5f, rate);
    const auto path = dir.Path() / (name + ".ogg");
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Each test gets a freshly opened mixer on the dummy driver and has it closed afterwards, so no
// voice carries over into the next test.
class StreamedClip : public quill::testing::DeviceMixer {};

TEST_F(StreamedClip, IsHeardAtItsVolumeLoopsAndNeverDecodesWhole) {
    TempDir dir;
    auto clip = AudioClip::LoadFile(WriteTone(dir, "tone", 0.5, 0.5f).string(), "tone", AudioLoad::Stream);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_NEAR(clip->Length(), 0.5, 0.01);
    EXPECT_EQ(clip->Samples(), nullptr) << "a streamed clip keeps no decoded copy";
    auto& mixer = AudioMixer::Get();
    AudioMixer::Voice voice = mixer.Play(*clip, 0, /*loop=*/true, 1.0f);
    // The peak is taken over four blocks of 1024 frames, about 40 cycles of the tone. The
    // tolerance leaves room for the loss in Vorbis coding.
    EXPECT_NEAR(Heard(), 0.5f, 0.05f);
    mixer.SetVolume(voice, 0.5f);
    EXPECT_NEAR(Heard(), 0.25f, 0.03f);
    ASSERT_TRUE(WaitForBlocks(50));  // over a second: several times round the half-second loop
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_NEAR(Heard(), 0.25f, 0.03f);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_LT(Heard(), 0.01f);
}

TEST_F(StreamedClip, OtherRatesAndMonoAreConvertedAndAOneShotEnds) {
    TempDir dir;
    auto clip =
        AudioClip::LoadFile(WriteTone(dir, "mono", 0.4, 0.4f, 1, 22050).string(), "mono", AudioLoad::Stream);
    ASSERT_NE(clip, nullptr);
    auto& mixer = AudioMixer::Get();
    // Channel -1 lets the mixer choose a free channel, which must lie beyond the reserved ones
    // that are addressed by number.
    AudioMixer::Voice voice = mixer.Play(*clip, -1, /*loop=*/false, 1.0f);
    ASSERT_GE(voice.channel, AudioMixer::ReservedChannels);
    EXPECT_NEAR(Heard(), 0.4f, 0.05f);
    // 30 blocks are about 0.7 s, longer than the 0.4 s clip, so the one-shot must have run out by
    // then.
    ASSERT_TRUE(WaitForBlocks(30));
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "played to its end";
    EXPECT_LT(Heard(), 0.01f);
    // Its channel is free again for the next effect.
    AudioMixer::Voice next = mixer.Play(*clip, -1, false, 1.0f);
    EXPECT_EQ(next.channel, voice.channel);
}

// A compressed clip reads its file once: it plays from memory (here after the file is gone), each play
// decoding its own way through the one shared copy.
TEST_F(StreamedClip, ACompressedClipPlaysFromItsBytesInMemory) {
    TempDir dir;
    const auto path = WriteTone(dir, "chime", 0.3, 0.4f);
    auto clip = AudioClip::LoadFile(path.string(), "chime", AudioLoad::Compressed);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsStreamed());
    ASSERT_NE(clip->CompressedFile(), nullptr);
    EXPECT_EQ(clip->CompressedFile()->size(), std::filesystem::file_size(path));
    EXPECT_NEAR(clip->Length(), 0.3, 0.01);
    EXPECT_EQ(clip->Samples(), nullptr) << "nothing is decoded ahead";
    // With the file gone before the first play, any later read by path would fail, so sound can
    // come only from the bytes held by the clip.
    std::filesystem::remove(path);
    auto& mixer = AudioMixer::Get();
    // The two plays stay back to back because their peaks add to 0.8 only if they start in the
    // same block. One block apart, the second would lag by 24 frames of a 100-frame cycle and the
    // sum would be lower.
    AudioMixer::Voice first = mixer.Play(*clip, -1, /*loop=*/false, 1.0f);
    AudioMixer::Voice second = mixer.Play(*clip, -1, /*loop=*/false, 1.0f);
    EXPECT_NE(first.channel, second.channel);
    EXPECT_TRUE(mixer.IsPlaying(first) && mixer.IsPlaying(second));
    EXPECT_EQ(clip->CompressedFile().use_count(), 3) << "the clip and its two plays share one copy";
    EXPECT_NEAR(Heard(), 0.8f, 0.08f) << "both plays sound, in step";
    ASSERT_TRUE(WaitForBlocks(25));
    EXPECT_FALSE(mixer.IsPlaying(first) || mixer.IsPlaying(second)) << "played to their end";
    // The count is read only after this call, when the ended plays have given up their shares and
    // the clip's own is the one left.
    mixer.ReleaseFinishedStreams();
    EXPECT_EQ(clip->CompressedFile().use_count(), 1) << "their decoders are freed once they have ended";
}

// A stream opened by path maps its file rather than copying it: it decodes the very samples a stream over the
// file's bytes does, round its loop too, and plays on after the file is removed. An empty file is refused.
TEST(AudioStreamFile, AMappedFileDecodesAsItsBytesDoEvenOnceRemoved) {
    TempDir dir;
    const auto path = WriteTone(dir, "loop", 0.25, 0.5f);
    std::string error;
    auto mapped = AudioStream::Open(path.string(), 44100, 2, /*loop=*/true, &error);
    ASSERT_NE(mapped, nullptr) << error;
    auto inMemory =
        AudioStream::Open(AudioStream::ReadFile(path.string()), path.string(), 44100, 2, true, &error);
    ASSERT_NE(inMemory, nullptr) << error;
    EXPECT_NEAR(mapped->Length(), 0.25, 0.01);
    // Both streams are already open here. On POSIX systems a mapping stays valid after its file is
    // unlinked.
    std::filesystem::remove(path);
    // A frame is 4 bytes, two 16-bit samples, so 88200 bytes are 22050 frames. The clip has about
    // 11025, which takes the comparison across the loop's seam.
    std::vector<uint8_t> a(44100 * 4 / 2), b(a.size());  // half a second: twice round the loop
    mapped->Fill(a.data(), static_cast<int>(a.size()));
    inMemory->Fill(b.data(), static_cast<int>(b.size()));
    EXPECT_FALSE(mapped->Failed());
    EXPECT_EQ(a, b);
    // Two silent buffers would be equal as well, so this makes sure something was decoded.
    EXPECT_NE(std::count(a.begin(), a.end(), uint8_t{0}), static_cast<std::ptrdiff_t>(a.size()));

    const auto empty = dir.Path() / "empty.ogg";
    // Opening for output creates the file with no bytes, so the refusal below is for its emptiness
    // and not for a missing path.
    std::ofstream(empty, std::ios::binary).flush();
    EXPECT_EQ(AudioStream::Open(empty.string(), 44100, 2, false, &error), nullptr);
}

TEST_F(StreamedClip, ADamagedFileIsLoggedWithItsNameAndTheRestPlaysOn) {
    TempDir dir;
    const auto good = WriteTone(dir, "good", 4.0, 0.5f);
    std::ifstream in(good, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto write = [&](const std::string& name, std::vector<char> content) {
        const auto path = dir.Path() / name;
        std::ofstream(path, std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(content.size()));
        return path;
    };
    const std::string junk = "OggS but nothing that decodes";
    // Only the bytes from 60 to 70 percent of the file are overwritten; the start and the end stay
    // intact, so the damage is met part-way through.
    std::vector<char> scrambled = bytes;
    for (size_t i = scrambled.size() * 6 / 10; i < scrambled.size() * 7 / 10; ++i)
        scrambled[i] = static_cast<char>(i * 37);
    // The path absent.ogg is listed but never written, which covers a missing file beside the
    // damaged ones.
    const std::filesystem::path damaged[] = {
        write("garbage.ogg", {junk.begin(), junk.end()}), dir.Path() / "absent.ogg",
        write("headers-only.ogg", {bytes.begin(), bytes.begin() + 200}),
        write("cut.ogg", {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)}),
        write("scrambled.ogg", scrambled)};
    auto& mixer = AudioMixer::Get();
    for (const auto& path : damaged) {
        SCOPED_TRACE(path.filename().string());
        // Lines from the previous file are cleared so that an error found below belongs to this
        // one.
        log::ClearRecentLines();
        // The clip is loaded under the name "damaged", so a match on the file's name shows that
        // the log line carries the path.
        auto named = [&] {
            for (const auto& line : log::RecentLines())
                if (line.level == log::Level::Error &&
                    line.text.find(path.filename().string()) != std::string::npos)
                    return true;
            return false;
        };
        auto clip = AudioClip::LoadFile(path.string(), "damaged", AudioLoad::Stream);
        if (!clip) {
            EXPECT_TRUE(named()) << "refused at load";
            continue;
        }
        // Loaded: it plays what decodes; a one-shot ends, a loop either starts over or stops and says why.
        AudioMixer::Voice once = mixer.Play(*clip, -1, false, 1.0f);
        AudioMixer::Voice looping = mixer.Play(*clip, 0, true, 1.0f);
        // 200 blocks are about 4.6 s, more than the 4 s of the undamaged tone, so even a one-shot
        // that decodes in full has ended.
        ASSERT_TRUE(WaitForBlocks(200));
        EXPECT_FALSE(mixer.IsPlaying(once));
        if (!mixer.IsPlaying(looping)) {
            EXPECT_TRUE(named()) << "a stream that fails part-way is logged";
        }
        mixer.Stop(looping);
    }
    auto fine = AudioClip::LoadFile(good.string(), "good", AudioLoad::Stream);
    ASSERT_NE(fine, nullptr);
    mixer.Play(*fine, 0, true, 1.0f);
    EXPECT_NEAR(Heard(), 0.5f, 0.05f) << "the other sounds play on";
}

TEST_F(StreamedClip, HaltingOrReplacingAStreamWhileTheDeviceMixesItIsSafe) {
    TempDir dir;
    auto streamed =
        AudioClip::LoadFile(WriteTone(dir, "tone", 2.0, 0.5f).string(), "tone", AudioLoad::Stream);
    auto decoded = Tone("decoded", 0.3f);
    ASSERT_NE(streamed, nullptr);
    auto& mixer = AudioMixer::Get();
    // Stops land at every point of the audio thread's block, whose decoding and mixing read the stream.
    const uint64_t blocksBefore = mixer.MixedBlocks();
    // Both conditions must be met: at least 300 rounds, and at least 20 blocks mixed meanwhile, so
    // a fast machine cannot finish before the audio thread has run.
    for (int i = 0; i < 300 || mixer.MixedBlocks() < blocksBefore + 20; ++i) {
        AudioMixer::Voice voice = mixer.Play(*streamed, 0, true, 1.0f);
        AudioMixer::Voice effect = mixer.Play(*streamed, -1, false, 1.0f);
        // Pauses of 0 to 600 microseconds cycle by 7 and the actions by 3, so each pause meets
        // each action over 21 rounds. When i % 3 is 2 the voice is left playing, and the next
        // round replaces it with another stream.
        std::this_thread::sleep_for(std::chrono::microseconds(100 * (i % 7)));
        if (i % 3 == 0) mixer.Stop(voice);
        if (i % 3 == 1) mixer.Play(*decoded, 0, true, 1.0f);  // replaces the stream on its channel
        // Without this stop the 2 s one-shots would pile up and occupy the free channels.
        mixer.Stop(effect);
    }
    AudioMixer::Voice last = mixer.Play(*streamed, 0, true, 1.0f);
    EXPECT_NEAR(Heard(), 0.5f, 0.05f);
    mixer.Stop(last);
    EXPECT_LT(Heard(), 0.01f);
}

TEST_F(StreamedClip, TheRecordingHoldsTheFinalMixFromWhenItIsArmed) {
    TempDir dir;
    auto clip = AudioClip::Sine("tone", 441, 5.0, 0.5f);
    auto& mixer = AudioMixer::Get();
    const auto path = dir.Path() / "mix.wav";
    ASSERT_TRUE(mixer.StartRecording(path.string()));
    ASSERT_TRUE(WaitForBlocks(5));
    EXPECT_EQ(mixer.RecordedFrames(), 0u) << "nothing is kept before the first wait arms it";
    // Waiting for time 0 arms the recording before the tone starts, so the tone is captured from
    // its beginning.
    mixer.WaitUntilRecorded(0.0);
    mixer.Play(*clip, 0, true, 0.5f);
    mixer.WaitUntilRecorded(0.4);
    // One block less than 0.4 s is accepted: 17640 - 1024 = 16616 frames.
    EXPECT_GE(mixer.RecordedFrames(), static_cast<uint64_t>(0.4 * 44100 - 1024));
    ASSERT_TRUE(mixer.StopRecording());
    EXPECT_FALSE(mixer.IsRecording());

    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> wav{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GE(wav.size(), 44u);
    auto le32 = [&](size_t at) {
        // The top byte is widened to unsigned first, so a value of 128 or more is not shifted into
        // the sign bit of an int.
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<uint32_t>(wav[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The WAV header takes 44 bytes. The data size at offset 40 counts what follows it, and the
    // RIFF size at offset 4 leaves out the first 8 bytes.
    EXPECT_EQ(le32(40), wav.size() - 44) << "the header tells the true length";
    EXPECT_EQ(le32(4), wav.size() - 8);
    int peak = 0;
    // Left and right samples are scanned alike, two bytes at a time. The clip's 0.5 played at
    // volume 0.5 should peak at 0.25.
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(wav[i] | wav[i + 1] << 8)));
    EXPECT_NEAR(peak / 32768.0, 0.25, 0.02) << "the tone at half volume";
}

TEST(AudioRecording, NeedsADevice) {
    TempDir dir;
    // The mixer is shared by the whole process and this test has no fixture, so it closes whatever
    // is open before opening without a device, and closes again at the end.
    AudioMixer::Get().Close();
    AudioMixer::Get().OpenNull();
    EXPECT_FALSE(AudioMixer::Get().StartRecording((dir.Path() / "x.wav").string()));
    AudioMixer::Get().Close();
}

}  // namespace
}  // namespace quill::platform
