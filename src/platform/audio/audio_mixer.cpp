// The mixer service: device open with null fallback, channel ownership, the channel mix itself and the
// post-mix level meter.
#include "platform/audio/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_convert.h"
#include "platform/audio/audio_stream.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

// NaN counts as silence: it would pass through clamp.
float ToGain(float volume) {
    if (!(volume > 0.0f)) return 0.0f;
    return std::min(volume, 1.0f);
}

void QuitSdlIfUnused() {
    // Nothing else in the process holds SDL: free what SDL_Init allocated (hints, error buffers).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Holds the audio thread out of the mix for a scope (no-op without a device). SDL's lock is recursive, so
// it nests inside the hold a lock-step recording keeps between frames.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) {
        if (id_ != 0) SDL_LockAudioDevice(id_);
    }
    ~DeviceLock() {
        if (id_ != 0) SDL_UnlockAudioDevice(id_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID id_;
};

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
    // No format changes allowed: SDL converts, so the mix and the post-mix meter always see signed 16-bit.
    SDL_AudioSpec desired{};
    desired.freq = options.frequency;
    desired.format = AUDIO_S16SYS;
    desired.channels = static_cast<Uint8>(options.outputChannels);
    desired.samples = static_cast<Uint16>(options.blockFrames);
    desired.callback = &AudioMixer::MixCallback;
    desired.userdata = this;
    SDL_AudioSpec obtained{};
    deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (deviceId_ == 0) return fallBack("opening the audio device");
    // The device starts paused: nothing is mixed until the channels below exist.
    frequency_ = obtained.freq;
    outputChannels_ = obtained.channels;
    const auto voices = static_cast<size_t>(std::max(options.voices, ReservedChannels + 1));
    channels_ = std::vector<Channel>(voices);
    owners_.assign(voices, 0);
    streams_.clear();
    streams_.resize(voices);
    tailStreams_.clear();
    tailStreams_.resize(voices);
    streamBlock_.assign(std::max<size_t>(obtained.size, 1024), 0);
    mix_.assign(streamBlock_.size() / DeviceSampleBytes, 0.0f);
    haltFrames_ = std::max(1, static_cast<int>(std::lround(HaltSeconds * obtained.freq)));
    blockFrames_ = options.blockFrames;
    lastPeak_ = 0.0f;
    maxPeak_ = 0.0f;
    blocks_ = 0;
    mode_ = AudioMode::Device;
    ++generation_;
    SDL_PauseAudioDevice(deviceId_, 0);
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
    // Waits for the audio thread to end: from here on nothing reads the channels.
    if (deviceId_ != 0) SDL_CloseAudioDevice(deviceId_);
    deviceId_ = 0;
    channels_.clear();
    streams_.clear();
    tailStreams_.clear();
    streamBlock_.clear();
    mix_.clear();
    if (initedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        QuitSdlIfUnused();
    }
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
    DeviceLock lock(deviceId_);
    // Pausing holds what plays now; a sound started while paused plays, and resuming lets all go on.
    for (Channel& channel : channels_) channel.paused = paused && channel.playing.load();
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
    const DecodedClip* samples = nullptr;
    if (!clip.IsStreamed()) {
        samples = clip.Samples();
        if (!samples) return {};
    }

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
    Halt(channel);
    if (samples) {
        if (samples->bytes.empty()) {
            log::Warn("audio: cannot play '{}': it holds no sound", clip.Name());
            return {};
        }
        return Start(channel, samples, nullptr, loop, volume);
    }
    std::string error;
    std::unique_ptr<AudioStream> stream =
        clip.CompressedFile()
            ? AudioStream::Open(clip.CompressedFile(), clip.Path(), frequency_, outputChannels_, loop, &error)
            : AudioStream::Open(clip.Path(), frequency_, outputChannels_, loop, &error);
    if (!stream) {
        log::Error("audio: cannot play '{}' from '{}': {}", clip.Name(), clip.Path(), error);
        return {};
    }
    return Start(channel, nullptr, std::move(stream), loop, volume);
}

AudioMixer::Voice AudioMixer::Start(int channel, const DecodedClip* clip, std::unique_ptr<AudioStream> stream,
                                    bool loop, float volume) {
    const auto index = static_cast<size_t>(channel);
    {
        DeviceLock lock(deviceId_);
        Channel& c = channels_[index];
        c.play = Playhead{clip, stream.get(), 0, loop};
        // A new play starts at its level: its own first samples are its attack.
        c.target = c.gain = ToGain(volume);
        c.paused = false;
        c.playing = true;
    }
    streams_[index] = std::move(stream);
    const uint64_t token = nextToken_++;
    owners_[index] = token;
    return Voice{channel, token};
}

void AudioMixer::Halt(int channel) {
    const auto index = static_cast<size_t>(channel);
    std::unique_ptr<AudioStream> stream, tailStream;
    {
        DeviceLock lock(deviceId_);
        Channel& c = channels_[index];
        const bool audible = c.playing.load() && !c.paused && std::max(c.gain, c.target) > 0.0f;
        // What was sounding goes on for a few milliseconds, fading to nothing, on the channel's tail. A new
        // tail cuts one still fading from an earlier halt (nearly silent by then); halting a channel that is
        // already quiet, as a new play on it does, leaves its tail to fade.
        if (audible) {
            tailStream = std::move(tailStreams_[index]);
            c.tail = c.play;
            c.tailGain = c.gain;
            c.tailFrames = haltFrames_;
            tailStreams_[index] = std::move(streams_[index]);
        }
        c.playing = false;
        c.paused = false;
        c.play = Playhead{};
        stream = std::move(streams_[index]);
    }
    // Freed outside the lock: the audio thread no longer reads them and need not wait for the free.
}

void AudioMixer::Forget(const DecodedClip& clip) {
    if (!HasDevice()) return;
    DeviceLock lock(deviceId_);
    for (Channel& c : channels_) {
        if (c.tail.clip == &clip) {
            c.tail = Playhead{};
            c.tailFrames = 0;
        }
        if (c.play.clip != &clip) continue;
        c.playing = false;
        c.play.clip = nullptr;
    }
}

void AudioMixer::ReleaseFinishedStreams() {
    if (!HasDevice()) return;
    for (int c = 0; c < Voices(); ++c) {
        const auto index = static_cast<size_t>(c);
        if (tailStreams_[index]) {
            std::unique_ptr<AudioStream> faded;
            {
                DeviceLock lock(deviceId_);
                Channel& channel = channels_[index];
                if (channel.tailFrames == 0) {
                    channel.tail = Playhead{};
                    faded = std::move(tailStreams_[index]);
                }
            }
        }
        const auto& stream = streams_[index];
        if (!stream || ChannelBusy(c)) continue;
        if (stream->TakeFailure())
            log::Error("audio: '{}' stopped part-way: the file is damaged", stream->Path());
        Halt(c);
    }
}

bool AudioMixer::ChannelBusy(int channel) const {
    return channels_[static_cast<size_t>(channel)].playing.load();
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
    if (!HasDevice() || !Owns(voice)) return;
    DeviceLock lock(deviceId_);
    // The next block ramps to it sample by sample, so a fade driven once a frame moves smoothly.
    channels_[static_cast<size_t>(voice.channel)].target = ToGain(volume);
}

void AudioMixer::Stop(const Voice& voice) {
    if (!HasDevice() || !Owns(voice)) return;
    Halt(voice.channel);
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
    // Taking the device's lock waits for a block being written to be done.
    { DeviceLock barrier(deviceId_); }
    const uint64_t dataBytes = recordedFrames_.load() * static_cast<uint64_t>(outputChannels_) * 2;
    PutLe32(recordFile_, 4, static_cast<uint32_t>(36 + dataBytes));
    PutLe32(recordFile_, 40, static_cast<uint32_t>(dataBytes));
    const bool ok = !recordFailed_ && std::fflush(recordFile_) == 0 && !std::ferror(recordFile_);
    std::fclose(recordFile_);
    recordFile_ = nullptr;
    if (!ok) log::Error("audio: the recording '{}' could not be written completely", recordPath_);
    return ok;
}

void AudioMixer::MixCallback(void* self, uint8_t* out, int length) {
    auto* mixer = static_cast<AudioMixer*>(self);
    const auto bytes = static_cast<size_t>(std::max(length, 0));
    const size_t chunk = mixer->streamBlock_.size();
    for (size_t at = 0; at < bytes && chunk > 0; at += chunk)
        mixer->MixBlock(out + at, std::min(chunk, bytes - at));
}

// Runs on the audio thread with the device's lock held: each channel (and the fading tail of a halted play)
// summed in float at its ramped gain, in channel order, then clipped to 16 bits once; the meter and the
// recording see the final block.
void AudioMixer::MixBlock(uint8_t* out, size_t bytes) {
    const size_t samples = bytes / DeviceSampleBytes;
    const size_t frames = samples / static_cast<size_t>(std::max(outputChannels_, 1));
    std::fill(mix_.begin(), mix_.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);
    for (Channel& channel : channels_) {
        if (channel.paused) continue;
        if (channel.tailFrames > 0) {
            const auto n = std::min(frames, static_cast<size_t>(channel.tailFrames));
            const bool more = Pull(channel.tail, streamBlock_.data(), bytes);
            const float end = channel.tailGain *
                              static_cast<float>(channel.tailFrames - static_cast<int>(n)) /
                              static_cast<float>(channel.tailFrames);
            AddRamped(n, channel.tailGain, end);
            channel.tailGain = end;
            channel.tailFrames = more ? channel.tailFrames - static_cast<int>(n) : 0;
            if (channel.tailFrames == 0 && !channel.tail.stream) channel.tail = Playhead{};
        }
        if (!channel.playing.load(std::memory_order_relaxed)) continue;
        if (!channel.play.clip && !channel.play.stream) continue;
        const bool more = Pull(channel.play, streamBlock_.data(), bytes);
        AddRamped(frames, channel.gain, channel.target);
        channel.gain = channel.target;
        // A one-shot that has played its last sample frees its channel now, not a block later.
        if (!more) channel.playing = false;
    }
    auto* dest = reinterpret_cast<int16_t*>(out);
    for (size_t i = 0; i < samples; ++i)
        dest[i] = static_cast<int16_t>(std::clamp(std::lround(mix_[i]), -32768L, 32767L));
    std::memset(out + samples * DeviceSampleBytes, 0, bytes - samples * DeviceSampleBytes);
    PostMix(out, bytes);
}

bool AudioMixer::Pull(Playhead& play, uint8_t* out, size_t bytes) {
    if (play.stream) {
        play.stream->Fill(out, static_cast<int>(bytes));
        // Played to its end, or failed part-way (the main thread reports it).
        return !play.stream->Finished() && !play.stream->Failed();
    }
    if (!play.clip) {
        std::memset(out, 0, bytes);
        return false;
    }
    const std::vector<uint8_t>& samples = play.clip->bytes;
    size_t at = 0;
    while (at < bytes) {
        if (play.position >= samples.size()) {
            // A loop shorter than the block starts over within it.
            if (!play.loop || samples.empty()) break;
            play.position = 0;
        }
        const size_t n = std::min(bytes - at, samples.size() - play.position);
        std::memcpy(out + at, samples.data() + play.position, n);
        play.position += n;
        at += n;
    }
    std::memset(out + at, 0, bytes - at);
    return play.loop || play.position < samples.size();
}

void AudioMixer::AddRamped(size_t frames, float from, float to) {
    const auto* in = reinterpret_cast<const int16_t*>(streamBlock_.data());
    const auto width = static_cast<size_t>(std::max(outputChannels_, 1));
    if (frames == 0 || (from == 0.0f && to == 0.0f)) return;
    const float step = (to - from) / static_cast<float>(frames);
    for (size_t f = 0; f < frames; ++f) {
        // The gain reaches `to` on the block's last frame.
        const float gain = from == to ? to : from + step * static_cast<float>(f + 1);
        for (size_t k = 0; k < width; ++k)
            mix_[f * width + k] += gain * static_cast<float>(in[f * width + k]);
    }
}

void AudioMixer::PostMix(const uint8_t* block, size_t bytes) {
    const auto* samples = reinterpret_cast<const int16_t*>(block);
    const size_t count = bytes / DeviceSampleBytes;
    int peak = 0;
    for (size_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    const float level = static_cast<float>(peak) / 32768.0f;
    lastPeak_.store(level);
    float seen = maxPeak_.load();
    while (level > seen && !maxPeak_.compare_exchange_weak(seen, level)) {
    }
    blocks_.fetch_add(1);
    if (recordArmed_.load() && recordFile_) {
        if (std::fwrite(block, 1, bytes, recordFile_) != bytes) recordFailed_ = true;
        recordedFrames_.fetch_add(static_cast<uint64_t>(
            bytes / static_cast<size_t>(DeviceSampleBytes * std::max(outputChannels_, 1))));
    }
}

}  // namespace quill::platform
