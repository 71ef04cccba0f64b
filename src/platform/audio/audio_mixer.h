// AudioMixer: the process-wide audio service, our own channel mixer on SDL's audio device, with a null mode
// for runs without sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace quill::platform {

class AudioClip;
class AudioStream;
struct DecodedClip;

enum class AudioMode {
    Closed,  // never opened (or closed): behaves as Null, and says so once in the log
    Null,    // every call works, nothing sounds
    Device,  // a real (or SDL "dummy") audio device is mixing
};

struct AudioMixerOptions {
    int frequency = 44100;
    int outputChannels = 2;
    int blockFrames = 1024;  // frames per mixed block: latency versus callback rate
    int voices = 24;         // mixer channels, the reserved ones included
};

// Start-up (main thread, before any clip is loaded):
//   AudioMixer::Get().Open();       // windowed game; falls back to null audio without a device
//   AudioMixer::Get().OpenNull();   // headless runs
// and AudioMixer::Get().Close() at quit, which also quits SDL's audio subsystem.
// SDL_AUDIODRIVER is respected ("dummy" mixes on SDL's own thread with no sound card).
// Get() is the one way to the mixer: code holds no other pointer to it.
class AudioMixer {
public:
    // Channels 0 and 1 belong to the two background layers; effects never take them.
    static constexpr int ReservedChannels = 2;
    static constexpr size_t RecentPlayCapacity = 64;
    // A halted play fades out over this long instead of stopping on a sample (which clicks).
    static constexpr double HaltSeconds = 0.005;

    static AudioMixer& Get();

    // Opens the audio device. Without one, logs once and runs as null audio; returns whether a device
    // opened. Already open (device or null): returns the current state unchanged.
    bool Open(const AudioMixerOptions& options = {});
    void OpenNull();
    // Halts everything, closes the device and quits what Open initialised.
    void Close();

    AudioMode Mode() const { return mode_; }
    bool HasDevice() const { return mode_ == AudioMode::Device; }
    // Bumped by each device open; clips rebuild their device data when it changes.
    uint64_t DeviceGeneration() const { return generation_; }
    // Output format of the open device (zeroes without one).
    int Frequency() const { return frequency_; }
    int OutputChannels() const { return outputChannels_; }
    int Voices() const { return static_cast<int>(owners_.size()); }

    // Pauses or resumes every channel (the app going to the background and back).
    void SetPaused(bool paused);

    // What the mixer has produced, measured after the final mix: the largest |sample| (0..1) of the
    // last block, the largest since ResetPeak(), and how many blocks have been mixed. All 0 without a
    // device. Safe to read from the main thread while the audio thread writes.
    float LastBlockPeak() const { return lastPeak_.load(); }
    float PeakSinceReset() const { return maxPeak_.load(); }
    void ResetPeak() { maxPeak_.store(0.0f); }
    uint64_t MixedBlocks() const { return blocks_.load(); }

    // Every play request in every mode, newest last: lets headless tests see what would have sounded.
    struct PlayRecord {
        std::string clip;
        float volume = 0.0f;
        bool loop = false;
        int reservedChannel = -1;  // -1: a free channel
    };
    const std::deque<PlayRecord>& RecentPlays() const { return recentPlays_; }
    void ClearRecentPlays() { recentPlays_.clear(); }

    // A playing channel as handed to one source; stale once the channel is given to another play.
    struct Voice {
        int channel = -1;
        uint64_t token = 0;  // 0: nothing is sounding for this play
    };
    // Plays on `reservedChannel` (0 or 1; replaces what plays there) or on the first free channel.
    // Without a device, or with every free channel busy, returns a silent voice. A streamed clip is
    // decoded block by block while its channel mixes, so the mixer's volumes, halts and counts treat it
    // like any other play; a stream that cannot be opened is logged with its file and stays silent.
    Voice Play(const AudioClip& clip, int reservedChannel, bool loop, float volume);
    bool IsPlaying(const Voice& voice) const;
    void SetVolume(const Voice& voice, float volume);
    void Stop(const Voice& voice);
    // Frees the decoders of streams that have played to their end (a compressed effect's decoder is
    // larger than its file); the app calls it once a frame.
    void ReleaseFinishedStreams();
    // Halts every channel playing `clip`: its owner calls this before freeing it.
    void Forget(const DecodedClip& clip);

    // Recording the final mix into a 16-bit WAV file at the device's rate (what --record-audio writes).
    // StartRecording opens the file (false and a log line when it cannot, or without a device); blocks are
    // kept from the first WaitUntilRecorded on, so the file starts with the game's first frame.
    bool StartRecording(const std::string& path);
    bool IsRecording() const { return recordFile_ != nullptr; }
    // Holds the main thread until the recording covers `seconds` since it was armed (a block's slack),
    // so frames never run ahead of what has been heard; gives up after a few seconds without progress.
    void WaitUntilRecorded(double seconds);
    uint64_t RecordedFrames() const { return recordedFrames_.load(); }
    // Completes the WAV header and closes the file; false when the file could not be finished.
    bool StopRecording();

    ~AudioMixer();

private:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // What a channel reads from: a decoded clip (owned by its AudioClip) or a stream decoded as it plays.
    struct Playhead {
        const DecodedClip* clip = nullptr;
        AudioStream* stream = nullptr;
        size_t position = 0;  // bytes of `clip` already mixed
        bool loop = false;
    };
    // One mixer channel as the audio thread sees it. The main thread changes it only under the device's
    // lock; the audio thread clears `playing` when a one-shot ends and moves `gain` and the tail on.
    struct Channel {
        Playhead play;
        float target = 0.0f;  // the volume asked for (0..1)
        float gain = 0.0f;    // the volume the last block ended on: each block ramps from it to `target`
        bool paused = false;  // keeps its place and still counts as playing
        std::atomic<bool> playing{false};
        // A halted play, still fading out over its last few milliseconds.
        Playhead tail;
        float tailGain = 0.0f;
        int tailFrames = 0;  // frames of the fade still to mix; 0: no tail
    };

    bool Owns(const Voice& voice) const;
    bool ChannelBusy(int channel) const;
    void NoteSilent();
    // Stops the channel; the stream it played is freed once the audio thread no longer reads it.
    void Halt(int channel);
    Voice Start(int channel, const DecodedClip* clip, std::unique_ptr<AudioStream> stream, bool loop,
                float volume);
    static void MixCallback(void* self, uint8_t* out, int length);
    void MixBlock(uint8_t* out, size_t bytes);
    // Reads the next `bytes` of a play into `out` (silence past a one-shot's end); false once it has ended.
    bool Pull(Playhead& play, uint8_t* out, size_t bytes);
    // Adds the scratch block to the mix with its gain moving linearly from `from` to `to` over `frames`.
    void AddRamped(size_t frames, float from, float to);
    void PostMix(const uint8_t* block, size_t bytes);

    AudioMode mode_ = AudioMode::Closed;
    uint64_t generation_ = 0;
    uint64_t nextToken_ = 1;
    int frequency_ = 0;
    int outputChannels_ = 0;
    bool initedSubsystem_ = false;
    bool warnedNoDevice_ = false;
    bool warnedClosed_ = false;
    std::vector<Channel> channels_;
    std::vector<uint64_t> owners_;                           // per channel: token of the play that holds it
    std::vector<std::unique_ptr<AudioStream>> streams_;      // per channel: the stream it plays, if any
    std::vector<std::unique_ptr<AudioStream>> tailStreams_;  // per channel: the stream its tail fades
    std::vector<uint8_t> streamBlock_;                       // the audio thread reads a channel's block here
    std::vector<float> mix_;  // the block being summed, before clipping to 16 bits
    int haltFrames_ = 0;
    std::FILE* recordFile_ = nullptr;
    std::string recordPath_;
    std::atomic<bool> recordArmed_{false};
    uint32_t deviceId_ = 0;    // SDL's id of the open device
    bool heldDevice_ = false;  // the main thread holds the device's lock between frames of a recording
    std::atomic<uint64_t> recordedFrames_{0};
    std::atomic<bool> recordFailed_{false};
    bool warnedRecordStall_ = false;
    int blockFrames_ = 0;
    std::deque<PlayRecord> recentPlays_;
    std::atomic<float> lastPeak_{0.0f};
    std::atomic<float> maxPeak_{0.0f};
    std::atomic<uint64_t> blocks_{0};
};

}  // namespace quill::platform
