// The generated sounds, decoded again: every name there, long enough, loud alike, peaks under -1 dBFS,
// loops without a click, small enough; the same bytes on every run; and the loudness meter itself.
#include "audio_gen/audio_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>

#include "audio/music_player.h"
#include "audio_gen/ogg_vorbis.h"
#include "audio_gen/score.h"
#include "audio_gen/songs.h"
#include "build_config.h"

namespace quill::audio_gen {
namespace {

std::filesystem::path AudioDir() {
    return std::filesystem::path(QUILL_GENERATED_ASSET_DIR) / "audio";
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Measured {
    double seconds, loudness, peak, seam;
    size_t bytes;
};

// Every file decoded once for all the tests below.
const std::map<std::string, Measured>& Files() {
    static const std::map<std::string, Measured> files = [] {
        std::map<std::string, Measured> m;
        std::vector<std::string> names = TrackNames();
        names.insert(names.end(), EffectNames().begin(), EffectNames().end());
        for (const std::string& name : names) {
            const std::vector<uint8_t> bytes = ReadBytes(AudioDir() / (name + ".ogg"));
            const std::optional<Stereo> s = DecodeVorbis(bytes);
            if (!s) continue;
            m[name] = {static_cast<double>(s->Frames()) / SampleRate, IntegratedLoudness(*s), Peak(*s),
                       SeamJump(*s), bytes.size()};
        }
        return m;
    }();
    return files;
}

TEST(GeneratedAudio, EveryClipNameOfTheGameHasAFile) {
    for (int32_t i = 0; i < MusicPlayer::BgmTypeCount; ++i) {
        const std::string name(platform::EnumName(static_cast<MusicPlayer::BgmType>(i)));
        EXPECT_EQ(TrackNames()[static_cast<size_t>(i)], name);
        EXPECT_TRUE(Files().count(name)) << name << " is missing or does not decode";
    }
    for (int32_t i = 0; i < MusicPlayer::SeTypeCount; ++i) {
        const std::string name(platform::EnumName(static_cast<MusicPlayer::SeType>(i)));
        EXPECT_EQ(EffectNames()[static_cast<size_t>(i)], name);
        EXPECT_TRUE(Files().count(name)) << name << " is missing or does not decode";
    }
}

TEST(GeneratedAudio, TracksRunAMinuteLoopWithoutAClickAndSitWithinTwoLoudnessUnits) {
    double lo = 1e9, hi = -1e9;
    for (const std::string& name : TrackNames()) {
        SCOPED_TRACE(name);
        const Measured& m = Files().at(name);
        EXPECT_GE(m.seconds, 60.0);
        EXPECT_LT(m.peak, DbToGain(-1.0)) << "peak under -1 dBFS";
        EXPECT_LT(m.seam, 1.5)
            << "the step from the last sample to the first is no bigger than the music's own";
        EXPECT_NEAR(m.loudness, TrackLoudness, 1.0);
        lo = std::min(lo, m.loudness);
        hi = std::max(hi, m.loudness);
    }
    EXPECT_LE(hi - lo, 2.0);
}

TEST(GeneratedAudio, EffectsAreShortAndLeaveTheMixUnclipped) {
    float loudestTrack = 0, loudestEffect = 0;
    for (const std::string& name : TrackNames())
        loudestTrack = std::max(loudestTrack, static_cast<float>(Files().at(name).peak));
    for (const std::string& name : EffectNames()) {
        SCOPED_TRACE(name);
        const Measured& m = Files().at(name);
        EXPECT_LE(m.seconds, 2.0);
        EXPECT_NEAR(m.loudness, TargetLoudness(name), 1.0);
        EXPECT_LE(TargetLoudness(name), EffectLoudness) << "no effect stands out above the rewards";
        loudestEffect = std::max(loudestEffect, static_cast<float>(m.peak));
    }
    // Both layers and three effects at once, every peak aligned, at the player's levels.
    const float worst = (MusicPlayer::MainBgmVolume + MusicPlayer::SubBgmVolume) * loudestTrack +
                        3 * MusicPlayer::SeVolume * loudestEffect;
    EXPECT_LT(worst, 1.0f);
}

TEST(GeneratedAudio, AllTogetherStayUnderTenMegabytes) {
    size_t total = 0;
    for (const auto& [name, m] : Files()) total += m.bytes;
    EXPECT_LE(total, 10u * 1024 * 1024);
}

TEST(GeneratedAudio, RebuildingGivesTheSameBytes) {
    // An effect, a nature sound and a song: our own synthesis, our own noise, and FluidSynth.
    for (const std::string name : {"Love", "River_2", "ThreeMatchBGM"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(BuildAsset(name, DefaultSoundFont(), nullptr) == ReadBytes(AudioDir() / (name + ".ogg")));
    }
}

TEST(LoudnessMeter, ReadsSinesAsTheStandardDoes) {
    // A 997 Hz sine of RMS -20 dBFS on one channel reads -20 LUFS, on both 3 dB more; silence -70.
    struct Case {
        double rmsDb;
        bool bothChannels;
        double lufs;
    } cases[] = {{-20, false, -20.0}, {-20, true, -16.99}, {-6, true, -2.99}};
    for (const Case& c : cases) {
        Stereo s(SampleRate * 3);
        for (size_t i = 0; i < s.Frames(); ++i) {
            const float v = static_cast<float>(DbToGain(c.rmsDb) * std::sqrt(2.0) *
                                               std::sin(2 * std::numbers::pi * 997.0 * i / SampleRate));
            s.l[i] = v;
            if (c.bothChannels) s.r[i] = v;
        }
        EXPECT_NEAR(IntegratedLoudness(s), c.lufs, 0.15) << c.rmsDb;
    }
    EXPECT_EQ(IntegratedLoudness(Stereo(SampleRate)), -70.0);
}

TEST(Composer, EveryStyleMakesAMinuteInWholePhrasesAndBadChordsAreRefused) {
    for (const SongStyle& style : SongStyles()) {
        SCOPED_TRACE(style.name);
        const Score score = Compose(style);
        EXPECT_GE(score.length, 60.0);
        const double phrase = 8 * style.beatsPerBar * 60.0 / style.bpm;
        EXPECT_NEAR(std::fmod(score.length + 1e-6, phrase), 0.0, 1e-3);
        EXPECT_FALSE(score.notes.empty());
        for (const Note& n : score.notes) {
            ASSERT_GE(n.time, 0.0);
            ASSERT_LT(n.time, score.length);
        }
    }
    for (const char* bad : {"H", "Imin", "", "bX"}) {
        SongStyle s = SongStyles().front();
        s.chordsA[0] = bad;
        EXPECT_THROW(Compose(s), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace quill::audio_gen
