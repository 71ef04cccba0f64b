// The sound generator's catalogue, levelling, encoding, checks and parallel writing.
#include "audio_gen/audio_gen.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "audio_gen/effects.h"
#include "audio_gen/nature.h"
#include "audio_gen/ogg_vorbis.h"
#include "audio_gen/score.h"
#include "audio_gen/songs.h"

namespace quill::audio_gen {
namespace {

// The forest's birds would be heard repeating in a short loop; the rivers' bubbles are too many to be.
constexpr double ForestSeconds = 128.0;
// Half the forest's length: 64 s against 128 s.
constexpr double RiverSeconds = 64.0;
// Vorbis quality: songs are tonal and code cheaply; noise costs more bits, so the nature sounds (mono at
// heart, quiet under the music) get a lower setting.
constexpr float SongQuality = 0.0f;
// On Vorbis's quality scale, which runs from -0.1 to 1.0, this is the lowest setting.
constexpr float NatureQuality = -0.1f;
constexpr float EffectQuality = 0.2f;

// The peak limit a sound has at its first encoding. BuildAsset starts its retries from this value,
// so it has to agree with the ceilings RenderAsset passes to Normalize.
float CeilingOf(AssetKind kind) {
    return kind == AssetKind::Song ? TrackCeiling : kind == AssetKind::Nature ? NatureCeiling : EffectCeiling;
}

const SongStyle* FindStyle(const std::string& name) {
    for (const SongStyle& s : SongStyles())
        if (s.name == name) return &s;
    return nullptr;
}

// Null means "not an effect" and is an ordinary answer: KindOf, TargetLoudness and RenderAsset all
// ask here first. The pointer stays valid because EffectRecipes keeps its table in a static.
const EffectRecipe* FindEffect(const std::string& name) {
    for (const EffectRecipe& e : EffectRecipes())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

// A name here also picks the generator: RenderAsset knows the two Forest and two River names
// itself and looks the others up among the song styles, so a new entry without a matching style
// makes it throw.
const std::vector<std::string>& TrackNames() {
    static const std::vector<std::string> names = {"VelmoraCinematicPianoLights",
                                                   "TheCutestBunny",
                                                   "QuietTime",
                                                   "APromise",
                                                   "BossaAntigua",
                                                   "CalmAndPeaceful",
                                                   "Infinitely",
                                                   "InspiringDreams",
                                                   "OneLove",
                                                   "SpringFlowers",
                                                   "SunsetLandscape",
                                                   "Wanted",
                                                   "WarmMemories",
                                                   "WhereWillIGo",
                                                   "WhitePetals",
                                                   "Forest_1",
                                                   "Forest_2",
                                                   "River_1",
                                                   "River_2",
                                                   "ThreeMatchBGM"};
    return names;
}

const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const EffectRecipe& e : EffectRecipes()) v.push_back(e.name);
        return v;
    }();
    return names;
}

// Does not check the name: whatever is neither an effect nor has one of the two prefixes counts as
// a song. It is RenderAsset and TargetLoudness that throw for an unknown one.
AssetKind KindOf(const std::string& name) {
    if (FindEffect(name)) return AssetKind::Effect;
    if (name.rfind("Forest_", 0) == 0 || name.rfind("River_", 0) == 0) return AssetKind::Nature;
    return AssetKind::Song;
}

// An effect's level is an offset in dB, so ButtonTap with -9 aims at -17 - 9 = -26 LUFS. Songs and
// nature sounds share one target.
double TargetLoudness(const std::string& name) {
    if (const EffectRecipe* effect = FindEffect(name)) return EffectLoudness + effect->level;
    if (std::find(TrackNames().begin(), TrackNames().end(), name) == TrackNames().end())
        throw std::invalid_argument("no sound is called " + name);
    return TrackLoudness;
}

Stereo RenderAsset(const std::string& name, const std::string& soundFont) {
    if (const EffectRecipe* effect = FindEffect(name)) {
        Stereo s = effect->make();
        // The fade comes before levelling, so the loudness is measured on what will be heard. It
        // takes the last 50 ms down to zero, which covers tails cut off by the buffer's end.
        FadeEdges(s, 0.0, 0.05);
        Normalize(s, TargetLoudness(name), CeilingOf(AssetKind::Effect), false);
        return s;
    }
    Stereo s;
    if (name == "Forest_1" || name == "Forest_2") {
        // The exact comparison above leaves '1' or '2' as the last character, so this yields the
        // number 1 or 2.
        s = Forest(name.back() - '0', ForestSeconds);
    } else if (name == "River_1" || name == "River_2") {
        s = River(name.back() - '0', RiverSeconds);
    } else if (const SongStyle* style = FindStyle(name)) {
        s = RenderScore(Compose(*style), soundFont);
    } else {
        throw std::invalid_argument("no sound is called " + name);
    }
    // Nothing below 30 Hz: it only costs headroom.
    Biquad rumble = Biquad::HighPass(30);
    Biquad rumbleR = rumble;
    // The filter goes in by value, so each channel starts from zero state. Filtering precedes
    // levelling because it changes both the loudness and the peaks that Normalize works on.
    FilterLooped(s.l, rumble);
    FilterLooped(s.r, rumbleR);
    Normalize(s, TargetLoudness(name), KindOf(name) == AssetKind::Nature ? NatureCeiling : TrackCeiling,
              true);
    return s;
}

double SeamJump(const Stereo& s) {
    const size_t n = s.Frames();
    // In a very short buffer the top thousandth of the steps would be empty and k would point past
    // the vector. With n = 1000 there are 1998 steps, one of them in that part, and k = 1997.
    if (n < 1000) return 0;
    std::vector<float> steps;
    steps.reserve(2 * n);
    for (size_t i = 1; i < n; ++i) {
        steps.push_back(std::abs(s.l[i] - s.l[i - 1]));
        steps.push_back(std::abs(s.r[i] - s.r[i - 1]));
    }
    const size_t k = steps.size() - steps.size() / 1000;
    // A partial sort is enough: it puts at k the value a full sort would put there, the smallest
    // of the loudest 0.1 %.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
    // The floor keeps a silent loop from dividing by zero.
    const float loud = std::max(steps[k], 1e-6f);
    const float seam = std::max(std::abs(s.l[0] - s.l[n - 1]), std::abs(s.r[0] - s.r[n - 1]));
    return seam / loud;
}

double SeamLevel(const Stereo& s) {
    const size_t n = s.Frames(), second = static_cast<size_t>(SampleRate);
    // The two measured seconds must not overlap, so a shorter loop reports 0.
    if (n < 2 * second) return 0;
    auto rms = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + second; ++i) sum += s.l[i] * s.l[i] + s.r[i] * s.r[i];
        return std::sqrt(sum / (2.0 * static_cast<double>(second)));
    };
    // An end at half the start's amplitude gives 20 log10(0.5) = -6 dB. The floors keep the
    // logarithm finite when either second is silent.
    return 20.0 * std::log10(std::max(rms(n - second), 1e-9) / std::max(rms(0), 1e-9));
}

// Renders, encodes and then judges the sound by its decoded copy, since lossy coding moves the
// peaks. The loudness, peak and seam figures are taken from that copy too. `report` may be null.
std::vector<uint8_t> BuildAsset(const std::string& name, const std::string& soundFont, AssetReport* report) {
    const auto started = std::chrono::steady_clock::now();
    const AssetKind kind = KindOf(name);
    Stereo samples = RenderAsset(name, soundFont);
    const float quality = kind == AssetKind::Song     ? SongQuality
                          : kind == AssetKind::Nature ? NatureQuality
                                                      : EffectQuality;
    std::vector<uint8_t> bytes = EncodeVorbis(samples, 2, quality);
    std::optional<Stereo> decoded = DecodeVorbis(bytes);
    if (!decoded) throw std::runtime_error(name + ": the encoded file does not decode");
    // The encoder can overshoot the limited peaks (most on noise): a file that decodes above the ceiling is
    // limited that much lower, at the same loudness, and encoded again.
    float ceiling = CeilingOf(kind);
    // Each round starts from the samples, not the decoded copy, so coding losses do not add up.
    // With a ceiling of 0.79 and a decoded peak of 0.95 the next ceiling is 0.79 * 0.97 * 0.885 /
    // 0.95 = 0.714; the 0.97 leaves room for the new encoding to overshoot differently. There are
    // at most two rounds.
    for (int retry = 0; retry < 2 && Peak(*decoded) > DecodedCeiling; ++retry) {
        ceiling *= 0.97f * DecodedCeiling / Peak(*decoded);
        Normalize(samples, TargetLoudness(name), ceiling, kind != AssetKind::Effect);
        bytes = EncodeVorbis(samples, 2, quality);
        decoded = DecodeVorbis(bytes);
        if (!decoded) throw std::runtime_error(name + ": the encoded file does not decode");
    }
    if (report) {
        report->name = name;
        report->kind = kind;
        report->seconds = static_cast<double>(decoded->Frames()) / SampleRate;
        report->loudness = IntegratedLoudness(*decoded);
        // The floor makes silence read as -180 dB instead of minus infinity.
        report->peakDb = 20.0 * std::log10(std::max(Peak(*decoded), 1e-9f));
        report->bytes = bytes.size();
        // Effects are not levelled as loops and have no seam, so both figures are 0 for them.
        report->seamJump = kind == AssetKind::Effect ? 0.0 : SeamJump(*decoded);
        report->seamLevel = kind == AssetKind::Effect ? 0.0 : SeamLevel(*decoded);
        report->renderSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    return bytes;
}

// Workers draw names from one shared counter. A failed sound does not stop the others: its message
// is kept and thrown once all workers have ended, and files already finished stay on disk.
std::vector<AssetReport> GenerateAll(const GenerateOptions& options) {
    std::vector<std::string> names = options.only;
    if (names.empty()) {
        names = TrackNames();
        names.insert(names.end(), EffectNames().begin(), EffectNames().end());
    }
    PrepareSynth();
    std::filesystem::create_directories(options.outDir);
    // Sized before the threads start: each slot is written by one worker and the vector never
    // reallocates, so no lock is needed, and list order holds whatever order the sounds finish in.
    std::vector<AssetReport> reports(names.size());
    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::string failure;
    auto work = [&] {
        // next++ hands each index to exactly one worker. Taking names one at a time, not in fixed
        // shares, keeps a slow sound from holding up those behind it.
        for (size_t i = next++; i < names.size(); i = next++) {
            // An exception that left a thread's function would end the process, so it is caught
            // per sound and the worker goes on to the next.
            try {
                const std::vector<uint8_t> bytes = BuildAsset(names[i], options.soundFont, &reports[i]);
                const std::filesystem::path path = options.outDir / (names[i] + ".ogg");
                const std::filesystem::path partial = path.string() + ".part";
                {
                    // The bytes go to, say, Love.ogg.part, so an earlier Love.ogg stays untouched
                    // during the write. The inner block closes the stream before the rename.
                    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
                    out.write(reinterpret_cast<const char*>(bytes.data()),
                              static_cast<std::streamsize>(bytes.size()));
                    if (!out) throw std::runtime_error("cannot write " + partial.string());
                }
                std::filesystem::rename(partial, path);
            } catch (const std::exception& e) {
                // Several workers may fail at once. The first to get the lock leaves its message;
                // later ones are dropped.
                std::lock_guard lock(failureLock);
                if (failure.empty()) failure = names[i] + ": " + e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = std::min<unsigned>(threads, static_cast<unsigned>(names.size()));
    std::vector<std::thread> pool;
    // Counting from 1 leaves a share for the calling thread: with 8 threads, 7 start here and the
    // caller runs the eighth loop.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // After the joins no other thread touches failure or reports, so both are read without the
    // lock.
    for (std::thread& t : pool) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
    return reports;
}

std::string ReportTable(const std::vector<AssetReport>& reports) {
    // seam: the step across the loop's join against the music's own steps; seam dB: the level of the last
    // second against the first.
    std::string out = fmt::format("{:<28} {:<7} {:>7} {:>8} {:>8} {:>8} {:>6} {:>8} {:>7}\n", "sound", "kind",
                                  "seconds", "LUFS", "peak dB", "KB", "seam", "seam dB", "render");
    // The range starts inside out, so hi >= lo holds below just when a song or nature sound was
    // counted; a table of effects alone gets no spread line.
    double lo = 1e9, hi = -1e9;
    size_t total = 0;
    for (const AssetReport& r : reports) {
        const char* kind = r.kind == AssetKind::Song     ? "song"
                           : r.kind == AssetKind::Nature ? "nature"
                                                         : "effect";
        out += fmt::format("{:<28} {:<7} {:>7.1f} {:>8.1f} {:>8.1f} {:>8.0f} {:>6.2f} {:>8.1f} {:>6.1f}s\n",
                           r.name, kind, r.seconds, r.loudness, r.peakDb, r.bytes / 1024.0, r.seamJump,
                           r.seamLevel, r.renderSeconds);
        // Effects are left out because their targets differ by recipe; the tracks share one, so
        // their spread shows how closely levelling met it.
        if (r.kind != AssetKind::Effect) {
            lo = std::min(lo, r.loudness);
            hi = std::max(hi, r.loudness);
        }
        total += r.bytes;
    }
    if (hi >= lo)
        out += fmt::format("tracks: loudness {:.1f} .. {:.1f} LUFS (spread {:.1f} LU)\n", lo, hi, hi - lo);
    out += fmt::format("all sounds: {:.2f} MB\n", total / (1024.0 * 1024.0));
    return out;
}

}  // namespace quill::audio_gen
