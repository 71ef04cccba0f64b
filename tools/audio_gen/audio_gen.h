// The sound generator: every background track and effect of the game, rendered, levelled, checked and
// written as Ogg Vorbis, with a table of what came out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_gen/dsp.h"

namespace quill::audio_gen {

// The garden plays a song at 0.35 and a nature sound at 0.15: with both levelled alike (and uncorrelated) the
// mix sits 10 log10(0.35^2 + 0.15^2) = 8.4 dB under the tracks, at about GardenMixLoudness.
inline constexpr double GardenMixLoudness = -23.0;
inline constexpr double TrackLoudness = -14.6;   // LUFS of every background track
inline constexpr float TrackCeiling = 0.79f;     // peak before encoding; the decoded file stays under -1 dBFS
inline constexpr float NatureCeiling = 0.7f;     // noise overshoots more in encoding than music does
inline constexpr float DecodedCeiling = 0.885f;  // -1.06 dBFS: the most any decoded file peaks at
inline constexpr double EffectLoudness = -17.0;  // LUFS of the rewards' effects; the care sounds sit lower
inline constexpr float EffectCeiling = 0.5f;  // -6 dBFS: both layers and three effects at once stay unclipped

enum class AssetKind { Song, Nature, Effect };

struct AssetReport {
    std::string name;
    AssetKind kind = AssetKind::Song;
    double seconds = 0;
    double loudness = 0;  // LUFS of the decoded file
    double peakDb = 0;    // dBFS of the decoded file
    size_t bytes = 0;
    double seamJump = 0;   // for loops: the step across the seam over the loudest 0.1 % of steps inside
    double seamLevel = 0;  // for loops: dB of the last second against the first (0: the level runs on)
    double renderSeconds = 0;
};

// Clip names in the order of the game's background and effect lists.
const std::vector<std::string>& TrackNames();
const std::vector<std::string>& EffectNames();
AssetKind KindOf(const std::string& name);
// The integrated loudness an asset is levelled to (LUFS); throws for an unknown name.
double TargetLoudness(const std::string& name);

// The samples of one asset before encoding (levelled); throws for an unknown name.
Stereo RenderAsset(const std::string& name, const std::string& soundFont);
// The Ogg Vorbis bytes of one asset, and what they measure when decoded again.
std::vector<uint8_t> BuildAsset(const std::string& name, const std::string& soundFont, AssetReport* report);

struct GenerateOptions {
    std::filesystem::path outDir;
    std::string soundFont;
    std::vector<std::string> only;  // empty: everything
    unsigned threads = 0;           // 0: one per core
};
// Writes <outDir>/<Name>.ogg for each asset, in parallel; returns the reports in list order.
std::vector<AssetReport> GenerateAll(const GenerateOptions& options);
std::string ReportTable(const std::vector<AssetReport>& reports);

// The step across a loop's seam compared with the loudest 0.1 % of its inner steps (about 1: no click).
double SeamJump(const Stereo& s);
// The level of a loop's last second against its first, in dB (RMS of both channels): a loop whose end
// fades or thins is heard restarting even when its samples join.
double SeamLevel(const Stereo& s);

}  // namespace quill::audio_gen
