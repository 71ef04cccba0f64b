// Audio clips: file probing without a device, decoding into the device's format with one.
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>

#include "platform/audio/audio_convert.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_stream.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

// Turns sound files and PCM samples into clips, and clips into samples the mixer can play.
// LoadFile picks the route by the first four bytes and the load mode: streamed clips keep only a
// path or the compressed bytes, the others are decoded at once or merely measured. Samples()
// builds the device-format buffer when it is needed and caches it under the mixer's device
// generation, so a reopened device gets a fresh one. Before a buffer is freed, the mixer is told
// to forget it, as its channels hold plain pointers into the cache.
enum class FileKind { Missing, Wav, Ogg, Other };

FileKind Sniff(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileKind::Missing;
    std::array<char, 4> magic{};
    in.read(magic.data(), magic.size());
    // Only the bytes really read are compared, so an empty or two-byte file is Other rather than
    // an error.
    const std::string_view m(magic.data(), static_cast<size_t>(in.gcount()));
    if (m == "RIFF") return FileKind::Wav;
    if (m == "OggS") return FileKind::Ogg;
    return FileKind::Other;
}

// Length in seconds without an audio device; negative when the file does not decode.
double ProbeLength(const std::string& path, FileKind kind) {
    if (kind == FileKind::Wav) {
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) return -1.0;
        // Only the size and format are needed, so the buffer goes before the checks and no return
        // can leak it.
        SDL_FreeWAV(buffer);
        const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frameBytes <= 0 || spec.freq <= 0) return -1.0;
        // The integer division drops a partial last frame: 176400 bytes of 16-bit stereo are 44100
        // frames, 1 second at 44100 Hz.
        return static_cast<double>(bytes / frameBytes) / spec.freq;
    }
    if (kind == FileKind::Ogg) return AudioStream::ProbeLength(path);
    return -1.0;
}

// Measures what will play, in the mixer's current rate and channels, so it is meaningful only for
// a clip decoded for the device now open.
double DecodedLength(const DecodedClip& clip) {
    const auto& mixer = AudioMixer::Get();
    const int frameBytes = DeviceSampleBytes * mixer.OutputChannels();
    if (frameBytes <= 0 || mixer.Frequency() <= 0) return 0.0;
    return static_cast<double>(clip.bytes.size() / static_cast<size_t>(frameBytes)) / mixer.Frequency();
}

// A whole WAV or Ogg Vorbis file in the device's format; nullopt and `error` when it does not decode.
std::optional<std::vector<uint8_t>> DecodeFile(const std::string& path, int rate, int channels,
                                               std::string* error) {
    const FileKind kind = Sniff(path);
    if (kind == FileKind::Wav) {
        SDL_AudioSpec spec{};
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &bytes)) {
            *error = SDL_GetError();
            return std::nullopt;
        }
        auto converted = AudioConverter::ConvertAll(buffer, bytes, spec.format, spec.channels, spec.freq,
                                                    rate, channels, error);
        // Freed whether or not the conversion worked; on failure `converted` is empty and `error`
        // is already set.
        SDL_FreeWAV(buffer);
        return converted;
    }
    if (kind != FileKind::Ogg) {
        *error = kind == FileKind::Missing ? "cannot open the file" : "not a WAV or OGG file";
        return std::nullopt;
    }
    // The streaming decoder, run to the end at once.
    std::unique_ptr<AudioStream> stream = AudioStream::Open(path, rate, channels, false, error);
    if (!stream) return std::nullopt;
    std::vector<uint8_t> out;
    // Only a reservation from the stated length; the loop below still grows the buffer if more
    // comes out.
    out.reserve(static_cast<size_t>(stream->Length() * rate) *
                static_cast<size_t>(channels * DeviceSampleBytes));
    constexpr size_t Piece = 64 * 1024;
    for (;;) {
        // Each round adds room for a full piece and cuts it back to what arrived, so the buffer
        // never ends in unfilled bytes.
        const size_t at = out.size();
        out.resize(at + Piece);
        const size_t got = stream->Read(out.data() + at, Piece);
        out.resize(at + got);
        if (got == 0) break;
    }
    // As a stream does, a file damaged part-way keeps what decoded before the damage.
    if (stream->Failed()) log::Warn("audio: '{}' is damaged part-way; only its start plays", path);
    return out;
}

// Writes the lowest byte first whatever the host's byte order: 44100 (0xAC44) in two bytes becomes
// 44 AC.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Writes a 44-byte header and then the samples. AudioMixer writes this header for an empty span
// when a recording starts and later patches the sizes at offsets 4 and 40, so moving a field here
// breaks recordings.
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate, int channels) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes: 100 samples are 200 data
    // bytes, so 236 is stored in a 244-byte file.
    PutLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // integer PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per frame: 176400 and 4 for 44100 Hz stereo.
    PutLe(out, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    tag("data");
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    return LoadFile(path, std::filesystem::path(path).stem().string());
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string name) {
    return LoadFile(path, std::move(name), AudioLoad::Decode);
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string name, AudioLoad load) {
    const FileKind kind = Sniff(path);
    const bool streamed = load == AudioLoad::Stream || load == AudioLoad::Compressed;
    // A missing file falls through to the check below, so the log says it cannot be opened rather
    // than that it is not Ogg Vorbis.
    if (streamed && kind != FileKind::Missing) {
        std::shared_ptr<const std::vector<uint8_t>> compressed;
        if (load == AudioLoad::Compressed) compressed = AudioStream::ReadFile(path);
        const double length = load == AudioLoad::Compressed
                                  ? (compressed ? AudioStream::ProbeLength(compressed) : -1.0)
                                  : AudioStream::ProbeLength(path);
        if (length < 0.0) {
            log::Error("audio: '{}' is not a readable Ogg Vorbis file", path);
            return nullptr;
        }
        // The constructor is private, which rules out make_shared.
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->name_ = std::move(name);
        clip->path_ = path;
        clip->length_ = length;
        clip->streamed_ = true;
        clip->compressed_ = std::move(compressed);
        return clip;
    }
    if (kind == FileKind::Missing) {
        log::Error("audio: cannot open the clip file '{}'", path);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->path_ = path;
    // DecodeLater skips this even with a device open and takes the probing path below.
    if (load == AudioLoad::Decode && AudioMixer::Get().HasDevice()) {
        const DecodedClip* decoded = clip->Samples();
        if (!decoded) return nullptr;  // Samples() logged why
        // Taken from the decoded bytes, so a file damaged part-way reports the length that will be
        // heard.
        clip->length_ = DecodedLength(*decoded);
        return clip;
    }
    const double length = ProbeLength(path, kind);
    if (length < 0.0) {
        log::Error("audio: '{}' is not a readable WAV or OGG file", path);
        return nullptr;
    }
    clip->length_ = length;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<int16_t> samples, int sampleRate,
                                              int channels) {
    // The channel range is tested before the remainder, which would otherwise divide by zero.
    if (sampleRate <= 0 || channels < 1 || channels > 8 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        log::Error("audio: clip '{}' has a bad PCM format ({} samples, {} Hz, {} channels)", name,
                   samples.size(), sampleRate, channels);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->sampleRate_ = sampleRate;
    clip->channels_ = channels;
    clip->length_ = static_cast<double>(samples.size() / static_cast<size_t>(channels)) / sampleRate;
    clip->pcm_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Sine(std::string name, double frequency, double seconds,
                                           float amplitude, int sampleRate) {
    // A negative duration gives an empty clip; 0.5 s at 44100 Hz gives 22050 frames.
    const auto frames = static_cast<size_t>(std::max(0.0, seconds) * sampleRate);
    // Scaling by 32767 rather than 32768 keeps the positive peak inside int16_t at full amplitude.
    const double peak = std::clamp(static_cast<double>(amplitude), 0.0, 1.0) * 32767.0;
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<int16_t>(std::lround(
            peak * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate)));
    }
    return FromPcm(std::move(name), std::move(samples), sampleRate, 1);
}

AudioClip::~AudioClip() {
    ReleaseSamples();
}

// Const because Samples() replaces the cache from const callers. Pointers that Samples() returned
// earlier dangle after this.
void AudioClip::ReleaseSamples() const {
    if (!decoded_) return;
    // No channel may go on reading what is freed.
    AudioMixer::Get().Forget(*decoded_);
    decoded_.reset();
}

bool AudioClip::Decoded() const {
    const auto& mixer = AudioMixer::Get();
    // A buffer made for an earlier device may still be held, but its generation no longer matches
    // and it does not count.
    return decoded_ && mixer.HasDevice() && decodedGeneration_ == mixer.DeviceGeneration();
}

const DecodedClip* AudioClip::Samples() const {
    const auto& mixer = AudioMixer::Get();
    if (!mixer.HasDevice() || streamed_) return nullptr;
    const uint64_t generation = mixer.DeviceGeneration();
    // A failure is remembered like a success, so a broken clip is not decoded or logged again at
    // each play until another device opens.
    if (decodedGeneration_ == generation && (decoded_ || decodeFailed_)) return decoded_.get();
    // The old buffer may have another rate or channel count, and must leave the mixer before its
    // replacement is built.
    ReleaseSamples();
    decodedGeneration_ = generation;
    const int rate = mixer.Frequency(), channels = mixer.OutputChannels();
    std::string error;
    // An empty path marks a PCM clip, whose source samples are in memory; a file clip is read from
    // disk again for each device.
    std::optional<std::vector<uint8_t>> bytes =
        path_.empty() ? AudioConverter::ConvertAll(reinterpret_cast<const uint8_t*>(pcm_.data()),
                                                   pcm_.size() * sizeof(int16_t), AUDIO_S16SYS, channels_,
                                                   sampleRate_, rate, channels, &error)
                      : DecodeFile(path_, rate, channels, &error);
    decodeFailed_ = !bytes;
    if (decodeFailed_) {
        log::Error("audio: cannot decode the clip '{}'{}: {}", name_,
                   path_.empty() ? "" : " from '" + path_ + "'", error);
        return nullptr;
    }
    // Whole frames only: the mixer steps through the clip a frame at a time.
    const auto frameBytes = static_cast<size_t>(DeviceSampleBytes * channels);
    // With stereo's 4-byte frames, 4098 bytes are cut to 4096.
    bytes->resize(bytes->size() / frameBytes * frameBytes);
    // The heap object keeps its address while channels point to it, and Forget finds those
    // channels by that address.
    decoded_ = std::make_unique<DecodedClip>(DecodedClip{std::move(*bytes)});
    return decoded_.get();
}

}  // namespace quill::platform
