// The mixer service: device open with null fallback, channel ownership, and the post-mix level meter.
#include "platform/audio/audio_mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_clip.h"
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
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    frequency_ = frequency;
    outputChannels_ = channels;
    const int voices = Mix_AllocateChannels(std::max(options.voices, ReservedChannels + 1));
    Mix_ReserveChannels(ReservedChannels);
    owners_.assign(static_cast<size_t>(voices), 0);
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
    if (mode_ == AudioMode::Device) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
    }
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
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return {};

    int channel = -1;
    if (reservedChannel >= 0 && reservedChannel < ReservedChannels) {
        channel = reservedChannel;
    } else {
        // Channels only stop on the audio thread, never start there: a free one stays free until we use it.
        for (int c = ReservedChannels; c < Voices(); ++c) {
            if (!Mix_Playing(c)) {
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

bool AudioMixer::Owns(const Voice& voice) const {
    return voice.token != 0 && voice.channel >= 0 && voice.channel < Voices() &&
           owners_[static_cast<size_t>(voice.channel)] == voice.token;
}

bool AudioMixer::IsPlaying(const Voice& voice) const {
    return HasDevice() && Owns(voice) && Mix_Playing(voice.channel);
}

void AudioMixer::SetVolume(const Voice& voice, float volume) {
    if (HasDevice() && Owns(voice)) Mix_Volume(voice.channel, ToMixVolume(volume));
}

void AudioMixer::Stop(const Voice& voice) {
    if (!HasDevice() || !Owns(voice)) return;
    Mix_HaltChannel(voice.channel);
    owners_[static_cast<size_t>(voice.channel)] = 0;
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
}

}  // namespace quill::platform
