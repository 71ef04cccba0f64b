// Listening to a recorded garden on SDL's dummy device: the start is silent while the layers' stop fades
// and waits, then both layers rise to their levels; a stroke that raises the feeling puts the Love effect
// into the mix; a meal is heard as a tap, a munch for each bite and a happy sound at its end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "audio/music_clips.h"
#include "audio/music_player.h"
#include "audio_gen/ogg_vorbis.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/player_camera.h"
#include "pet/condition/feeling.h"
#include "pet/condition/stomach.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/mixer_fixture.h"
#include "platform/store/settings_store.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;
constexpr int Rate = 44100;

// The left and right of a 16-bit stereo WAV as one mono signal.
std::vector<float> ReadWavMono(const std::filesystem::path& path) {
    const std::vector<int16_t> stereo = testing::ReadWavSamples(path);
    std::vector<float> mono;
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) mono.push_back((stereo[i] + stereo[i + 1]) / 65536.0f);
    return mono;
}

std::vector<float> DecodeMono(std::string_view name) {
    std::ifstream in(AudioClipPath(name), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto s = audio_gen::DecodeVorbis(bytes);
    std::vector<float> mono;
    if (!s) return mono;
    for (size_t i = 0; i < s->Frames(); ++i) mono.push_back(0.5f * (s->l[i] + s->r[i]));
    return mono;
}

double Rms(const std::vector<float>& x, double from, double to) {
    const auto a = static_cast<size_t>(from * Rate), b = std::min(x.size(), static_cast<size_t>(to * Rate));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += x[i] * x[i];
    return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

// The best normalised correlation of `pattern` with `x` at any start in [from, to] seconds, both taken at a
// quarter of the rate (enough for a pluck's body, and quick).
double BestMatch(const std::vector<float>& x, const std::vector<float>& pattern, double from, double to) {
    auto quarter = [](const std::vector<float>& v) {
        std::vector<float> q(v.size() / 4);
        for (size_t i = 0; i < q.size(); ++i) q[i] = v[4 * i] + v[4 * i + 1] + v[4 * i + 2] + v[4 * i + 3];
        return q;
    };
    const std::vector<float> xs = quarter(x), ps = quarter(pattern);
    double pp = 0;
    for (float v : ps) pp += v * v;
    double best = 0;
    const auto first = static_cast<size_t>(std::max(0.0, from) * Rate / 4);
    const auto last = static_cast<size_t>(to * Rate / 4);
    for (size_t at = first; at <= last && at + ps.size() <= xs.size(); ++at) {
        double xp = 0, xx = 0;
        for (size_t i = 0; i < ps.size(); ++i) {
            xp += xs[at + i] * ps[i];
            xx += xs[at + i] * xs[at + i];
        }
        if (xx > 0) best = std::max(best, xp / std::sqrt(xx * pp));
    }
    return best;
}

class RecordedGarden : public ::testing::Test {
protected:
    void SetUp() override {
        auto& mixer = platform::AudioMixer::Get();
        mixer.Close();
        env_.emplace("SDL_AUDIODRIVER", "dummy");
        ASSERT_TRUE(mixer.Open()) << "the dummy audio driver did not open";
    }
    void TearDown() override { platform::AudioMixer::Get().Close(); }

    // A garden whose opening is done, with `stored` keys on top, started while its mix is recorded to `wav`
    // (frames held to what has been heard).
    std::unique_ptr<platform::FrameDriver> RecordGarden(
        const TempDir& dir, const std::filesystem::path& wav,
        const std::vector<std::pair<const char*, int>>& stored) {
        {
            platform::SettingsStore store(dir.Path(), TestClockStart);
            store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
            store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
            store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart);
            for (const auto& [key, value] : stored) store.SetInt(key, value);
            EXPECT_TRUE(store.Save());
        }
        auto& mixer = platform::AudioMixer::Get();
        auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
        EXPECT_TRUE(mixer.StartRecording(wav.string()));
        game->SetFrameGate([](double seconds) { platform::AudioMixer::Get().WaitUntilRecorded(seconds); });
        mixer.ClearRecentPlays();
        EXPECT_TRUE(game->Start("Garden"));
        return game;
    }
    std::optional<testing::ScopedEnv> env_;
};

TEST_F(RecordedGarden, StartsSilentRisesToBothLayersAndCarriesTheLoveEffectOfAStroke) {
    TempDir dir;
    auto& mixer = platform::AudioMixer::Get();
    const auto wav = dir.Path() / "garden.wav";
    auto game = RecordGarden(dir, wav, {{PlayerPrefsKeys::feeling, 20}, {PlayerPrefsKeys::stomach, 60}});
    ASSERT_FALSE(HasFailure());
    // Where each frame's end lies in the recording: a device mixes in real time, so on a loaded machine the
    // recording runs ahead of the game's frames, and times are compared through this map.
    std::vector<std::pair<double, double>> wavTimeOfFrame;
    auto step = [&] {
        game->Step();
        wavTimeOfFrame.emplace_back(static_cast<double>(game->FramesRun()) / 30.0,
                                    static_cast<double>(mixer.RecordedFrames()) / Rate);
    };
    auto wavAt = [&](double gameSeconds) {
        for (const auto& [t, w] : wavTimeOfFrame)
            if (t >= gameSeconds - 1e-9) return w;
        return wavTimeOfFrame.back().second;
    };
    for (int i = 0; i < 75; ++i) step();

    // Stroke the rabbit until the feeling rises, noting the frame the effect is asked for.
    mixer.ClearRecentPlays();
    TouchBtn::Inst()->Tap();
    PlayerCamera* camera = PlayerCamera::Inst();
    for (int i = 0; i < 30 * 10 && camera->cameraMode != CameraMode::touch; ++i) step();
    ASSERT_EQ(camera->cameraMode, CameraMode::touch);
    const int feelingBefore = Feeling::Inst()->GetFeelingNum();
    double loveAt = -1;
    for (int i = 0; i < 90 && loveAt < 0; ++i) {
        camera->IsTouching = true;
        step();
        for (const auto& play : mixer.RecentPlays())
            if (play.clip == "Love") loveAt = static_cast<double>(game->FramesRun()) / 30.0;
    }
    camera->IsTouching = false;
    for (int i = 0; i < 45; ++i) step();
    ASSERT_GT(loveAt, 0) << "the stroke played the love sound";
    EXPECT_GT(Feeling::Inst()->GetFeelingNum(), feelingBefore);
    ASSERT_TRUE(mixer.StopRecording());
    game.reset();

    const std::vector<float> mix = ReadWavMono(wav);
    const double loveWav = wavAt(loveAt);
    ASSERT_GT(mix.size(), static_cast<size_t>(loveWav + 1.2) * Rate);
    // Silent while the stop fades and waits its 0.5 s, then rising over the next 0.5 s.
    EXPECT_LT(Rms(mix, 0.0, wavAt(0.45)), 0.002);
    // The layers start on the frame the stop's 0.5 s wait ends (16); the device hears that a block or so
    // later, so the fade is measured from where the recording leaves silence. The mix is compared with
    // both tracks at full level over the same stretch of each, since music is louder in some bars.
    const std::vector<float> main = DecodeMono("QuietTime"), sub = DecodeMono("Forest_1");
    double onset = wavAt(0.45);
    while (onset < wavAt(2.0) && Rms(mix, onset, onset + 0.01) < 0.002) onset += 0.01;
    EXPECT_GE(onset, wavAt(16.0 / 30.0) - 0.02);
    EXPECT_LT(onset, wavAt(16.0 / 30.0) + 0.3) << "the layers start when the game starts them";
    auto shareOfFullLevel = [&](double from, double to) {
        const double full = std::hypot(0.35 * Rms(main, from, to), 0.15 * Rms(sub, from, to));
        return Rms(mix, onset + from, onset + to) / full;
    };
    const double early = shareOfFullLevel(0.02, 0.17), late = shareOfFullLevel(0.32, 0.47);
    EXPECT_GT(early, 0.05);
    EXPECT_LT(early, 0.85) << "still fading in";
    EXPECT_GT(late, early * 1.3) << "still rising 0.4 s in";
    // Then both layers at their levels: the tracks' own loudness at 0.35 and 0.15 (uncorrelated, so the
    // powers add), over the same stretch of each track.
    const double expected = std::hypot(0.35 * Rms(main, 0.7, 1.9), 0.15 * Rms(sub, 0.7, 1.9));
    EXPECT_NEAR(Rms(mix, wavAt(1.2), wavAt(2.4)), expected, expected * 0.3);

    // The Love effect, found in the mix where it was played and not before.
    const std::vector<float> love = DecodeMono("Love");
    ASSERT_FALSE(love.empty());
    const double heard = BestMatch(mix, love, loveWav - 0.25, loveWav + 0.25);
    const double before = BestMatch(mix, love, wavAt(1.2), wavAt(2.2));
    EXPECT_GT(heard, 0.5);
    EXPECT_LT(before, heard * 0.6);
}

TEST_F(RecordedGarden, AMealIsHeardAsATapAMunchForEachBiteAndAHappySoundAtItsEnd) {
    TempDir dir;
    auto& mixer = platform::AudioMixer::Get();
    const auto wav = dir.Path() / "meal.wav";
    // Three bites (70, 90, 100); the music set up once and then switched off, so the recording holds the
    // meal's sounds alone.
    auto game =
        RecordGarden(dir, wav, {{PlayerPrefsKeys::stomach, 60}, {PlayerPrefsKeys::setDefaultMusic, 1}});
    ASSERT_FALSE(HasFailure());
    std::vector<std::pair<double, double>> wavTimeOfFrame;
    std::vector<std::pair<std::string, double>> plays;  // clip, game seconds
    std::vector<double> bites;                          // game seconds of each rise of the stomach
    int stomach = -1;
    auto step = [&] {
        game->Step();
        const double now = static_cast<double>(game->FramesRun()) / 30.0;
        wavTimeOfFrame.emplace_back(now, static_cast<double>(mixer.RecordedFrames()) / Rate);
        for (const auto& play : mixer.RecentPlays()) plays.emplace_back(play.clip, now);
        mixer.ClearRecentPlays();
        const int value = Stomach::Inst()->GetStomachNum();
        if (stomach >= 0 && value > stomach) bites.push_back(now);
        stomach = value;
    };
    auto wavAt = [&](double gameSeconds) {
        for (const auto& [t, w] : wavTimeOfFrame)
            if (t >= gameSeconds - 1e-9) return w;
        return wavTimeOfFrame.back().second;
    };
    for (int i = 0; i < 60; ++i) step();
    ASSERT_TRUE(plays.empty()) << "an idle garden with the music off makes no sound: " << plays.front().first;

    const double tapAt = static_cast<double>(game->FramesRun()) / 30.0;
    FeedBtn::Inst()->TapFeedBtn();
    mixer.ClearRecentPlays();
    plays.emplace_back("ButtonTap", tapAt);  // played by the tap itself, before the next frame
    for (int i = 0; i < 30 * 20 && (plays.empty() || plays.back().first != "Happy"); ++i) step();
    for (int i = 0; i < 45; ++i) step();
    ASSERT_TRUE(mixer.StopRecording());
    game.reset();

    ASSERT_EQ(bites.size(), 3u);
    std::vector<std::string> order;
    for (const auto& [clip, at] : plays) order.push_back(clip);
    EXPECT_EQ(order, (std::vector<std::string>{"ButtonTap", "Munch", "Munch", "Munch", "Happy"}));
    ASSERT_EQ(plays.size(), 5u);
    // Each munch on the frame its bite fills the stomach; the happy sound once the meal is over.
    for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(plays[i + 1].second, bites[i]) << "bite " << i + 1;
    EXPECT_GE(plays[4].second, bites[2] + 1.0 - 1e-6) << "not on top of the last munch";
    EXPECT_LE(plays[4].second, bites[2] + 2.0);

    const std::vector<float> mix = ReadWavMono(wav);
    EXPECT_LT(Rms(mix, 0.0, wavAt(tapAt) - 0.05), 1e-4) << "silent before the tap";
    for (const auto& [clip, at] : plays) {
        SCOPED_TRACE(clip + " at " + std::to_string(at) + " s");
        const std::vector<float> sound = DecodeMono(clip);
        ASSERT_FALSE(sound.empty());
        const double w = wavAt(at);
        ASSERT_GT(mix.size(), static_cast<size_t>((w + 1.0) * Rate));
        EXPECT_GT(BestMatch(mix, sound, w - 0.1, w + 0.15), 0.9) << "heard where it was played";
        EXPECT_GT(Rms(mix, w - 0.05, w + 0.3), 10 * Rms(mix, w - 0.4, w - 0.1))
            << "louder than what went before it";
    }
}

}  // namespace
}  // namespace quill
