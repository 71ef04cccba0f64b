// AudioStream: one Ogg Vorbis file decoded a block at a time into the device's format, for long tracks
// that would cost megabytes if decoded whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_convert.h"

struct OggVorbis_File;

namespace quill::platform {

class MappedFile;

// Made on the main thread; Fill runs on the audio thread (under SDL's audio lock) and nowhere else. The
// compressed file is read from memory: a block shared with the clip, or the file mapped read-only and read
// ahead into the page cache, so only the pages played so far count as the game's own.
class AudioStream {
public:
    // nullptr and `error` when the file cannot be read or is not Ogg Vorbis. The file is mapped, not copied.
    static std::unique_ptr<AudioStream> Open(const std::string& path, int deviceRate, int deviceChannels,
                                             bool loop, std::string* error);
    // The same over a file already in memory (shared, so many plays of one clip hold it once); `path` is
    // what logs and Path() name it by.
    static std::unique_ptr<AudioStream> Open(std::shared_ptr<const std::vector<uint8_t>> file,
                                             const std::string& path, int deviceRate, int deviceChannels,
                                             bool loop, std::string* error);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Writes `bytes` of signed 16-bit interleaved samples; silence once the stream has ended or failed. A
    // looping stream goes on from its first sample after its last.
    void Fill(uint8_t* out, int bytes);
    // As Fill, but stops where the sound does: returns how many bytes it wrote.
    size_t Read(uint8_t* out, size_t bytes);
    // A one-shot stream has played to its end.
    bool Finished() const { return finished_.load(); }
    // Decoding failed part-way; the stream is silent from there on.
    bool Failed() const { return failed_.load(); }
    // The file's length in seconds (0 when unknown).
    double Length() const { return length_; }
    const std::string& Path() const { return path_; }
    // True the first time it is asked after decoding failed (main thread), so the failure is logged once.
    bool TakeFailure() {
        if (!failed_ || reported_) return false;
        reported_ = true;
        return true;
    }

    // Length of an Ogg Vorbis file without decoding it; negative when it is not one.
    static double ProbeLength(const std::string& path);
    // The whole file, in a block of exactly its size (a stream holds it while it plays); null when it
    // cannot be read.
    static std::shared_ptr<const std::vector<uint8_t>> ReadFile(const std::string& path);
    static double ProbeLength(std::shared_ptr<const std::vector<uint8_t>> file);

private:
    AudioStream() = default;
    // Opens the decoder over `data_` and sets the stream up for the device; false and `error` when not.
    bool Start(const std::string& path, int deviceRate, int deviceChannels, bool loop, std::string* error);
    // Decodes the next block into `pcm_`; false at the end (after a loop's restart fails) or on an error.
    bool DecodeBlock();
    // Opens the decoder again at the file's start; false (and no decoder) when that fails.
    bool Reopen();
    // Opens the decoder over `file_` from its start; false (and no decoder) when it is not Ogg Vorbis.
    bool OpenDecoder();

    std::string path_;
    bool reported_ = false;
    std::shared_ptr<const std::vector<uint8_t>> file_;
    std::shared_ptr<const MappedFile> mapped_;
    // What the decoder reads: `file_`'s bytes or `mapped_`'s.
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t readAt_ = 0;
    OggVorbis_File* vorbis_ = nullptr;
    std::unique_ptr<AudioConverter> converter_;  // null when the file already has the device's format
    std::vector<uint8_t> pcm_;
    size_t pcmAt_ = 0;
    bool loop_ = false;
    bool flushed_ = false;
    double length_ = 0;
    std::atomic<bool> finished_{false};
    std::atomic<bool> failed_{false};

    friend struct AudioStreamFile;
};

}  // namespace quill::platform
