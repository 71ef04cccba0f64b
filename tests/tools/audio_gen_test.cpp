// The generated sounds, decoded again: every name there, long enough, loud alike, peaks under -1 dBFS,
// loops without a click or a change of level, a garden mix at its loudness, small enough; the same bytes
// on every run; the composer's form; and the loudness meter itself.
#include "audio_gen/audio_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <optional>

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

// A file that cannot be opened gives an empty vector rather than an error, so a missing asset
// shows up later as a failed decode or comparison.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Measured {
    double seconds, loudness, peak, seam;
    size_t bytes;
    double seamLevel;       // dB, the last second against the first
    double usualLevelStep;  // dB, the 90th percentile of the track's own steps from one second to the next
};

double UsualLevelStep(const Stereo& s) {
    const auto second = static_cast<size_t>(SampleRate);
    std::vector<double> db;
    for (size_t at = 0; at + second <= s.Frames(); at += second) {
        double sum = 0;
        for (size_t i = at; i < at + second; ++i) sum += s.l[i] * s.l[i] + s.r[i] * s.r[i];
        db.push_back(10 * std::log10(std::max(sum / (2.0 * second), 1e-12)));
    }
    std::vector<double> steps;
    for (size_t i = 1; i < db.size(); ++i) steps.push_back(std::abs(db[i] - db[i - 1]));
    if (steps.empty()) return 0;
    std::sort(steps.begin(), steps.end());
    return steps[steps.size() * 9 / 10];
}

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
            m[name] = {static_cast<double>(s->Frames()) / SampleRate,
                       IntegratedLoudness(*s),
                       Peak(*s),
                       SeamJump(*s),
                       bytes.size(),
                       SeamLevel(*s),
                       UsualLevelStep(*s)};
        }
        return m;
    }();
    return files;
}

TEST(GeneratedAudio, EveryClipNameOfTheGameHasAFile) {
    for (int32_t i = 0; i < MusicPlayer::BgmTypeCount; ++i) {
        const std::string name(platform::EnumName(static_cast<MusicPlayer::BgmType>(i)));
        // The name lists are indexed by enum value, so their order has to match the enum and not
        // just their contents.
        EXPECT_EQ(TrackNames()[static_cast<size_t>(i)], name);
        EXPECT_TRUE(Files().count(name)) << name << " is missing or does not decode";
    }
    for (int32_t i = 0; i < MusicPlayer::SeTypeCount; ++i) {
        const std::string name(platform::EnumName(static_cast<MusicPlayer::SeType>(i)));
        EXPECT_EQ(EffectNames()[static_cast<size_t>(i)], name);
        EXPECT_TRUE(Files().count(name)) << name << " is missing or does not decode";
    }
}

TEST(GeneratedAudio, TracksLastLongLoopUnheardAndSitWithinTwoLoudnessUnits) {
    double lo = 1e9, hi = -1e9;
    for (const std::string& name : TrackNames()) {
        SCOPED_TRACE(name);
        const Measured& m = Files().at(name);
        const AssetKind kind = KindOf(name);
        // Songs play two and a half minutes before they repeat; the forest's birds two.
        EXPECT_GE(m.seconds, kind == AssetKind::Song ? 150.0 : name.rfind("Forest_", 0) == 0 ? 120.0 : 60.0);
        EXPECT_LT(m.peak, DbToGain(-1.0)) << "peak under -1 dBFS";
        EXPECT_LT(m.seam, 1.5)
            << "the step from the last sample to the first is no bigger than the music's own";
        // Nor does the level change there more than it does from one second to the next anywhere else.
        EXPECT_LT(std::abs(m.seamLevel), 4.0) << "the loop neither fades out nor restarts louder";
        EXPECT_LE(std::abs(m.seamLevel), std::max(2.0, m.usualLevelStep))
            << "an ordinary moment of the music";
        EXPECT_NEAR(m.loudness, TrackLoudness, 1.0);
        lo = std::min(lo, m.loudness);
        hi = std::max(hi, m.loudness);
    }
    EXPECT_LE(hi - lo, 2.0);
}

// A song at 0.35 under a nature sound at 0.15, as the garden plays them, measured as one mix.
TEST(GeneratedAudio, TheGardenMixSitsNearItsLoudness) {
    auto decode = [](const std::string& name) {
        return DecodeVorbis(ReadBytes(AudioDir() / (name + ".ogg")));
    };
    for (const std::string song : {"QuietTime", "BossaAntigua", "WhitePetals"}) {
        const std::optional<Stereo> music = decode(song);
        ASSERT_TRUE(music) << song;
        for (const std::string nature : {"Forest_1", "River_2"}) {
            SCOPED_TRACE(song + " with " + nature);
            const std::optional<Stereo> ambience = decode(nature);
            ASSERT_TRUE(ambience);
            Stereo mix(std::min(music->Frames(), ambience->Frames()));
            for (size_t i = 0; i < mix.Frames(); ++i) {
                mix.l[i] =
                    MusicPlayer::MainBgmVolume * music->l[i] + MusicPlayer::SubBgmVolume * ambience->l[i];
                mix.r[i] =
                    MusicPlayer::MainBgmVolume * music->r[i] + MusicPlayer::SubBgmVolume * ambience->r[i];
            }
            EXPECT_NEAR(IntegratedLoudness(mix), GardenMixLoudness, 1.0);
        }
    }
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

// The game ships in 25 MB with its binary (about 2 MB stripped), models and pictures (about 3 MB): the
// sounds take at most 19.
TEST(GeneratedAudio, AllTogetherStayUnderNineteenMegabytes) {
    size_t total = 0;
    for (const auto& [name, m] : Files()) total += m.bytes;
    EXPECT_LE(total, 19u * 1024 * 1024);
}

TEST(GeneratedAudio, RebuildingGivesTheSameBytes) {
    // An effect, a nature sound and a song: our own synthesis, our own noise, and FluidSynth.
    for (const std::string name : {"Love", "River_2", "ThreeMatchBGM"}) {
        SCOPED_TRACE(name);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole files byte by byte.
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
    // The same signal on a second channel doubles the power, which adds 10 * log10(2), about 3.01
    // dB: -20 becomes -16.99 and -6 becomes -2.99.
    for (const Case& c : cases) {
        Stereo s(SampleRate * 3);
        // A sine's amplitude is its RMS times the square root of two, so -20 dB gives 0.1 * 1.414,
        // about 0.141. The right channel is written only when the case asks for it.
        for (size_t i = 0; i < s.Frames(); ++i) {
            const float v = static_cast<float>(DbToGain(c.rmsDb) * std::sqrt(2.0) *
                                               std::sin(2 * std::numbers::pi * 997.0 * i / SampleRate));
            s.l[i] = v;
            if (c.bothChannels) s.r[i] = v;
        }
        EXPECT_NEAR(IntegratedLoudness(s), c.lufs, 0.15) << c.rmsDb;
    }
    // Silence has no finite level, so the meter must return its floor exactly.
    EXPECT_EQ(IntegratedLoudness(Stereo(SampleRate)), -70.0);
}

TEST(Composer, EveryStyleMakesTwoAndAHalfMinutesInWholePhrasesThatDevelop) {
    for (const SongStyle& style : SongStyles()) {
        SCOPED_TRACE(style.name);
        const Score score = Compose(style);
        EXPECT_GE(score.length, 150.0);
        const double phrase = 8 * style.beatsPerBar * 60.0 / style.bpm;
        EXPECT_NEAR(std::fmod(score.length + 1e-6, phrase), 0.0, 1e-3);
        const auto phrases = static_cast<size_t>(std::lround(score.length / phrase));
        ASSERT_FALSE(score.notes.empty());
        // Per phrase: how hard the accompaniment plays, and whether the second voice sounds.
        std::vector<double> compVelocity(phrases, 0), compNotes(phrases, 0);
        std::vector<bool> second(phrases, false);
        for (const Note& n : score.notes) {
            ASSERT_GE(n.time, 0.0);
            ASSERT_LT(n.time, score.length);
            const auto p = std::min(phrases - 1, static_cast<size_t>(n.time / phrase));
            if (n.channel == 1) {
                compVelocity[p] += n.velocity;
                compNotes[p] += 1;
            }
            if (n.channel == 4) second[p] = true;
        }
        for (size_t p = 0; p < phrases; ++p) compVelocity[p] /= std::max(1.0, compNotes[p]);
        // It opens and closes lightly, so the loop joins at one level, and builds in between.
        EXPECT_NEAR(compVelocity.front(), compVelocity.back(), 3.0);
        EXPECT_GT(*std::max_element(compVelocity.begin(), compVelocity.end()), compVelocity.front() + 5.0);
        EXPECT_FALSE(second.front());
        EXPECT_GE(std::count(second.begin(), second.end(), true), 2) << "the second voice joins in";
    }
    for (const char* bad : {"H", "Imin", "", "bX"}) {
        SongStyle s = SongStyles().front();
        s.chordsA[0] = bad;
        EXPECT_THROW(Compose(s), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace quill::audio_gen
