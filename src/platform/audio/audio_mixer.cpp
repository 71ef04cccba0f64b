// The mixer service: device open with null fallback, channel ownership, and the post-mix level meter.
#include "platform/audio/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

// NaN counts as silence: it would pass through clamp and make lround's result unspecified.
int ToMixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

void QuitSdlIfUnused() {
    // Nothing else in the process holds SDL: free what SDL_Init allocated (hints, error buffers).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Runs on the audio thread: the channel's silent chunk is replaced by the next block of its stream, before
// SDL_mixer applies the channel's volume.
void StreamEffect(int, void* samples, int bytes, void* stream) {
    static_cast<AudioStream*>(stream)->Fill(static_cast<uint8_t*>(samples), bytes);
}
void StreamDone(int, void*) {}

void PutLe32(std::FILE* f, long at, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::fseek(f, at, SEEK_SET);
    std::fwrite(bytes, 1, 4, f);
}

}  // namespace

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

AudioMixer::~AudioMixer() {
    Close();
}

bool AudioMixer::Open(const AudioMixerOptions& options) {
    if (mode_ != AudioMode::Closed) return HasDevice();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    auto fallBack = [&](const char* step) {
        const std::string error = SDL_GetError();
        // Only the first failure is worth a warning: the game then runs silent on purpose.
        if (!warnedNoDevice_) {
            log::Warn("audio: {} failed ({}); running without sound", step, error);
        } else {
            log::Debug("audio: {} failed ({}); running without sound", step, error);
        }
        warnedNoDevice_ = true;
        Close();
        mode_ = AudioMode::Null;
        return false;
    };

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fallBack("SDL audio start-up");
    initedSubsystem_ = true;
    // OGG is optional: WAV still loads without it.
    initedCodecs_ = true;
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log::Warn("audio: no OGG decoder ({})", Mix_GetError());
    // No format changes allowed: SDL converts, so the post-mix hook always sees signed 16-bit.
    if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, options.outputChannels, options.blockFrames,
                            nullptr, 0) != 0) {
        return fallBack("opening the audio device");
    }
    // SDL_mixer keeps the device id to itself; it is the one open device, found by its status.
    deviceId_ = 0;
    for (SDL_AudioDeviceID id = 1; id < 64 && deviceId_ == 0; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) deviceId_ = id;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    outputChannels_ = channels;
    const int voices = Mix_AllocateChannels(std::max(options.voices, ReservedChannels + 1));
    Mix_ReserveChannels(ReservedChannels);
    owners_.assign(static_cast<size_t>(voices), 0);
    streams_.clear();
    streams_.resize(static_cast<size_t>(voices));
    // A second of silence in the device's format, looped under every stream.
    silence_.assign(static_cast<size_t>(frequency_ * outputChannels_ * 2), 0);
    silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
    blockFrames_ = options.blockFrames;
    lastPeak_ = 0.0f;
    maxPeak_ = 0.0f;
    blocks_ = 0;
    Mix_SetPostMix(&AudioMixer::PostMix, this);
    mode_ = AudioMode::Device;
    ++generation_;
    log::Info("audio: device open ({}, {} Hz, {} channels, {} voices)",
              driver ? driver : SDL_GetCurrentAudioDriver(), frequency_, outputChannels_, voices);
    return true;
}

void AudioMixer::OpenNull() {
    if (mode_ == AudioMode::Device) Close();
    mode_ = AudioMode::Null;
    log::Info("audio: null audio (no sound)");
}

void AudioMixer::Close() {
    if (recordFile_) StopRecording();
    if (mode_ == AudioMode::Device) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        for (int c = 0; c < Voices(); ++c) ReleaseStream(c);
        if (silentChunk_) Mix_FreeChunk(silentChunk_);
        Mix_CloseAudio();
    }
    silentChunk_ = nullptr;
    silence_.clear();
    streams_.clear();
    if (initedCodecs_) Mix_Quit();
    if (initedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        QuitSdlIfUnused();
    }
    initedCodecs_ = false;
    initedSubsystem_ = false;
    owners_.clear();
    frequency_ = 0;
    outputChannels_ = 0;
    // Without a device the meter reads zero, as documented, not what the last device mixed.
    lastPeak_ = 0.0f;
    maxPeak_ = 0.0f;
    blocks_ = 0;
    mode_ = AudioMode::Closed;
    warnedClosed_ = false;
}

void AudioMixer::SetPaused(bool paused) {
    if (!HasDevice()) return;
    if (paused) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

void AudioMixer::NoteSilent() {
    if (mode_ == AudioMode::Closed && !warnedClosed_) {
        log::Info("audio: the mixer is not open; sounds play silently");
        warnedClosed_ = true;
    }
}

AudioMixer::Voice AudioMixer::Play(const AudioClip& clip, int reservedChannel, bool loop, float volume) {
    const float recorded = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    recentPlays_.push_back(PlayRecord{clip.Name(), recorded, loop, reservedChannel});
    while (recentPlays_.size() > RecentPlayCapacity) recentPlays_.pop_front();
    if (!HasDevice()) {
        NoteSilent();
        return {};
    }
    Mix_Chunk* chunk = clip.IsStreamed() ? silentChunk_ : clip.Chunk();
    if (!chunk) return {};

    int channel = -1;
    if (reservedChannel >= 0 && reservedChannel < ReservedChannels) {
        channel = reservedChannel;
    } else {
        // Channels only stop on the audio thread, never start there: a free one stays free until we use it.
        for (int c = ReservedChannels; c < Voices(); ++c) {
            if (!ChannelBusy(c)) {
                channel = c;
                break;
            }
        }
        if (channel < 0) {
            log::Debug("audio: every voice is busy; '{}' is dropped", clip.Name());
            return {};
        }
    }
    Mix_HaltChannel(channel);
    ReleaseStream(channel);
    if (clip.IsStreamed()) return PlayStream(clip, channel, loop, volume);
    // Volume first, so no block mixes the new sound at the old channel's level.
    Mix_Volume(channel, ToMixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log::Warn("audio: cannot play '{}': {}", clip.Name(), Mix_GetError());
        return {};
    }
    const uint64_t token = nextToken_++;
    owners_[static_cast<size_t>(channel)] = token;
    return Voice{channel, token};
}

AudioMixer::Voice AudioMixer::PlayStream(const AudioClip& clip, int channel, bool loop, float volume) {
    std::string error;
    std::unique_ptr<AudioStream> stream =
        AudioStream::Open(clip.Path(), frequency_, outputChannels_, loop, &error);
    if (!stream) {
        log::Error("audio: cannot play '{}' from '{}': {}", clip.Name(), clip.Path(), error);
        return {};
    }
    Mix_Volume(channel, ToMixVolume(volume));
    if (!Mix_RegisterEffect(channel, StreamEffect, StreamDone, stream.get())) {
        log::Warn("audio: cannot stream '{}': {}", clip.Name(), Mix_GetError());
        return {};
    }
    if (Mix_PlayChannel(channel, silentChunk_, -1) < 0) {
        Mix_UnregisterAllEffects(channel);
        log::Warn("audio: cannot play '{}': {}", clip.Name(), Mix_GetError());
        return {};
    }
    streams_[static_cast<size_t>(channel)] = std::move(stream);
    const uint64_t token = nextToken_++;
    owners_[static_cast<size_t>(channel)] = token;
    return Voice{channel, token};
}

void AudioMixer::ReleaseStream(int channel) {
    if (channel < 0 || channel >= static_cast<int>(streams_.size()) ||
        !streams_[static_cast<size_t>(channel)])
        return;
    // Takes SDL's audio lock: once it returns, the audio thread no longer reads the stream.
    Mix_UnregisterAllEffects(channel);
    streams_[static_cast<size_t>(channel)].reset();
}

bool AudioMixer::ChannelBusy(int channel) const {
    if (!Mix_Playing(channel)) return false;
    const auto& stream = streams_[static_cast<size_t>(channel)];
    return !(stream && (stream->Finished() || stream->Failed()));
}

bool AudioMixer::Owns(const Voice& voice) const {
    return voice.token != 0 && voice.channel >= 0 && voice.channel < Voices() &&
           owners_[static_cast<size_t>(voice.channel)] == voice.token;
}

bool AudioMixer::IsPlaying(const Voice& voice) const {
    if (!HasDevice() || !Owns(voice)) return false;
    const auto& stream = streams_[static_cast<size_t>(voice.channel)];
    if (stream && stream->TakeFailure()) {
        log::Error("audio: '{}' stopped part-way: the file is damaged", stream->Path());
    }
    return ChannelBusy(voice.channel);
}

void AudioMixer::SetVolume(const Voice& voice, float volume) {
    if (HasDevice() && Owns(voice)) Mix_Volume(voice.channel, ToMixVolume(volume));
}

void AudioMixer::Stop(const Voice& voice) {
    if (!HasDevice() || !Owns(voice)) return;
    Mix_HaltChannel(voice.channel);
    ReleaseStream(voice.channel);
    owners_[static_cast<size_t>(voice.channel)] = 0;
}

bool AudioMixer::StartRecording(const std::string& path) {
    if (recordFile_) StopRecording();
    if (!HasDevice()) {
        log::Error("audio: nothing to record into '{}': no audio device is mixing", path);
        return false;
    }
    recordFile_ = std::fopen(path.c_str(), "wb");
    if (!recordFile_) {
        log::Error("audio: cannot write the recording '{}'", path);
        return false;
    }
    recordPath_ = path;
    const std::vector<uint8_t> header = EncodeWav({}, frequency_, outputChannels_);
    std::fwrite(header.data(), 1, header.size(), recordFile_);
    recordedFrames_ = 0;
    recordFailed_ = false;
    recordArmed_ = false;
    warnedRecordStall_ = false;
    return true;
}

void AudioMixer::WaitUntilRecorded(double seconds) {
    if (!recordFile_) return;
    recordArmed_ = true;
    // With no one listening (SDL's dummy driver), the device mixes only while the game waits for it, so a
    // game slower than real time (a loaded machine) still records its sound at its own game times.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool lockstep = deviceId_ != 0 && driver && std::string_view(driver) == "dummy";
    if (heldDevice_) {
        SDL_UnlockAudioDevice(deviceId_);
        heldDevice_ = false;
    }
    struct HoldAfter {
        AudioMixer& mixer;
        bool lockstep;
        ~HoldAfter() {
            if (!lockstep || !mixer.recordFile_) return;
            SDL_LockAudioDevice(mixer.deviceId_);
            mixer.heldDevice_ = true;
        }
    } holdAfter{*this, lockstep};
    const double target = seconds * frequency_ - blockFrames_;
    uint64_t seen = recordedFrames_.load();
    auto lastProgress = std::chrono::steady_clock::now();
    while (static_cast<double>(recordedFrames_.load()) < target) {
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        const uint64_t now = recordedFrames_.load();
        if (now != seen) {
            seen = now;
            lastProgress = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(3)) {
            if (!warnedRecordStall_)
                log::Warn("audio: the device stopped mixing; the recording falls behind");
            warnedRecordStall_ = true;
            return;
        }
    }
}

bool AudioMixer::StopRecording() {
    if (!recordFile_) return false;
    recordArmed_ = false;
    if (heldDevice_) {
        SDL_UnlockAudioDevice(deviceId_);
        heldDevice_ = false;
    }
    // Setting the hook again takes SDL's audio lock, so no block is being written once it returns.
    if (HasDevice()) Mix_SetPostMix(&AudioMixer::PostMix, this);
    const uint64_t dataBytes = recordedFrames_.load() * static_cast<uint64_t>(outputChannels_) * 2;
    PutLe32(recordFile_, 4, static_cast<uint32_t>(36 + dataBytes));
    PutLe32(recordFile_, 40, static_cast<uint32_t>(dataBytes));
    const bool ok = !recordFailed_ && std::fflush(recordFile_) == 0 && !std::ferror(recordFile_);
    std::fclose(recordFile_);
    recordFile_ = nullptr;
    if (!ok) log::Error("audio: the recording '{}' could not be written completely", recordPath_);
    return ok;
}

void AudioMixer::PostMix(void* self, uint8_t* stream, int length) {
    auto& mixer = *static_cast<AudioMixer*>(self);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const int count = length / 2;
    int peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    const float level = static_cast<float>(peak) / 32768.0f;
    mixer.lastPeak_.store(level);
    float seen = mixer.maxPeak_.load();
    while (level > seen && !mixer.maxPeak_.compare_exchange_weak(seen, level)) {
    }
    mixer.blocks_.fetch_add(1);
    if (mixer.recordArmed_.load() && mixer.recordFile_) {
        if (std::fwrite(stream, 1, static_cast<size_t>(length), mixer.recordFile_) !=
            static_cast<size_t>(length))
            mixer.recordFailed_ = true;
        mixer.recordedFrames_.fetch_add(
            static_cast<uint64_t>(length / (2 * std::max(mixer.outputChannels_, 1))));
    }
}

}  // namespace quill::platform
