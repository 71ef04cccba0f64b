// AudioClip: a named sound from a WAV or OGG file or from 16-bit PCM samples, with its length.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quill::platform {

// A clip decoded whole into the open device's format: interleaved signed 16-bit frames at its rate.
struct DecodedClip {
    std::vector<uint8_t> bytes;
};

// How a file clip is held: decoded whole on the device, at once or only when it is first played or
// prepared; or decoded block by block while it plays, read from its file at each play (long tracks: a
// minute of stereo is 10 MB decoded, half a megabyte as Ogg Vorbis) or from its compressed bytes kept in
// memory (short effects played often: a dozen take 2 MB decoded, 150 KB compressed, and nothing waits for
// them to decode).
enum class AudioLoad { Decode, DecodeLater, Stream, Compressed };

class AudioClip {
public:
    // Loads a WAV or OGG file, named after the file's stem ("sounds/Love.ogg" -> "Love"). With a device
    // open it is decoded at once; otherwise only its length is read and decoding waits
    // for the first play on a device. nullptr and a log line when the file cannot be read.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string name);
    // DecodeLater: the file is checked and its length read as without a device; Prepare() or the first play
    // decodes it. Stream and Compressed: Ogg Vorbis only; the file is checked and its length read, nothing
    // is decoded until it plays (Compressed also reads the file into memory now).
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string name, AudioLoad load);
    // Interleaved 16-bit samples, `channels` per frame. nullptr and a log line for a bad format.
    static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<int16_t> samples, int sampleRate,
                                              int channels);
    // A mono sine tone of peak `amplitude` (0..1): placeholders and tests.
    static std::shared_ptr<AudioClip> Sine(std::string name, double frequency, double seconds,
                                           float amplitude = 0.5f, int sampleRate = 44100);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    double Length() const { return length_; }  // seconds; 0 when a file's length could not be read
    bool IsStreamed() const { return streamed_; }
    const std::string& Path() const { return path_; }  // empty for PCM clips
    // The compressed file a Compressed clip plays from; null otherwise.
    const std::shared_ptr<const std::vector<uint8_t>>& CompressedFile() const { return compressed_; }

    // The clip in the open device's format, built on first use for each device; nullptr without a
    // device, for streamed clips, or when decoding fails. Freeing it halts any channel still playing it.
    const DecodedClip* Samples() const;
    // Decodes the clip for the open device now, so its first play does not wait for it; nothing to do
    // without a device, for streamed clips, or when that is done.
    void Prepare() const { Samples(); }
    // Whether the clip is decoded for the open device.
    bool Decoded() const;

private:
    AudioClip() = default;
    void ReleaseSamples() const;

    std::string name_;
    double length_ = 0.0;
    bool streamed_ = false;
    std::string path_;  // file clips
    std::shared_ptr<const std::vector<uint8_t>> compressed_;
    std::vector<int16_t> pcm_;  // PCM clips, kept so a reopened device can rebuild its samples
    int sampleRate_ = 0;
    int channels_ = 0;
    mutable std::unique_ptr<DecodedClip> decoded_;
    mutable uint64_t decodedGeneration_ = 0;
    mutable bool decodeFailed_ = false;  // logged once per device generation
};

// A RIFF/WAVE image of interleaved 16-bit PCM (what SDL_LoadWAV_RW reads; handy for writing files).
std::vector<uint8_t> EncodeWav(std::span<const int16_t> samples, int sampleRate, int channels);

}  // namespace quill::platform
