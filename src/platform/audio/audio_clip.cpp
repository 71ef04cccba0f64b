// Audio clips: file probing without a device, decoding through SDL_mixer with one.
#include "platform/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_stream.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

enum class FileKind { Missing, Wav, Ogg, Other };

FileKind Sniff(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return FileKind::Missing;
    std::array<char, 4> magic{};
    in.read(magic.data(), magic.size());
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
        SDL_FreeWAV(buffer);
        const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        if (frameBytes <= 0 || spec.freq <= 0) return -1.0;
        return static_cast<double>(bytes / frameBytes) / spec.freq;
    }
    if (kind == FileKind::Ogg) return AudioStream::ProbeLength(path);
    return -1.0;
}

double ChunkLength(const Mix_Chunk& chunk) {
    const auto& mixer = AudioMixer::Get();
    const int frameBytes = 2 * mixer.OutputChannels();  // the device is opened as signed 16-bit
    if (frameBytes <= 0 || mixer.Frequency() <= 0) return 0.0;
    return static_cast<double>(chunk.alen / frameBytes) / mixer.Frequency();
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate, int channels) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    PutLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // integer PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(sampleRate), 4);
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
    if (load == AudioLoad::Stream && kind != FileKind::Missing) {
        const double length = AudioStream::ProbeLength(path);
        if (length < 0.0) {
            log::Error("audio: '{}' is not a readable Ogg Vorbis file", path);
            return nullptr;
        }
        std::shared_ptr<AudioClip> clip(new AudioClip());
        clip->name_ = std::move(name);
        clip->path_ = path;
        clip->length_ = length;
        clip->streamed_ = true;
        return clip;
    }
    if (kind == FileKind::Missing) {
        log::Error("audio: cannot open the clip file '{}'", path);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->path_ = path;
    if (load == AudioLoad::Decode && AudioMixer::Get().HasDevice()) {
        Mix_Chunk* chunk = clip->Chunk();
        if (!chunk) return nullptr;  // Chunk() logged why
        clip->length_ = ChunkLength(*chunk);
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
    const auto frames = static_cast<size_t>(std::max(0.0, seconds) * sampleRate);
    const double peak = std::clamp(static_cast<double>(amplitude), 0.0, 1.0) * 32767.0;
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<int16_t>(std::lround(
            peak * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate)));
    }
    return FromPcm(std::move(name), std::move(samples), sampleRate, 1);
}

AudioClip::~AudioClip() {
    ReleaseChunk();
}

void AudioClip::ReleaseChunk() const {
    // Safe after the device closed too: SDL_mixer then only frees the memory.
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

bool AudioClip::Decoded() const {
    const auto& mixer = AudioMixer::Get();
    return chunk_ && mixer.HasDevice() && chunkGeneration_ == mixer.DeviceGeneration();
}

Mix_Chunk* AudioClip::Chunk() const {
    const auto& mixer = AudioMixer::Get();
    if (!mixer.HasDevice() || streamed_) return nullptr;
    const uint64_t generation = mixer.DeviceGeneration();
    if (chunkGeneration_ == generation && (chunk_ || decodeFailed_)) return chunk_;
    ReleaseChunk();
    chunkGeneration_ = generation;
    if (!path_.empty()) {
        chunk_ = Mix_LoadWAV(path_.c_str());
    } else {
        const std::vector<uint8_t> wav = EncodeWav(pcm_, sampleRate_, channels_);
        chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    }
    decodeFailed_ = chunk_ == nullptr;
    if (decodeFailed_) {
        log::Error("audio: cannot decode the clip '{}'{}: {}", name_,
                   path_.empty() ? "" : " from '" + path_ + "'", Mix_GetError());
    }
    return chunk_;
}

}  // namespace quill::platform
