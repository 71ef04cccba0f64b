// AudioStream: Ogg Vorbis decoding on demand (libvorbisfile) with SDL's converter for other rates and
// layouts.
#include "platform/audio/audio_stream.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace quill::platform {

// A whole file mapped read-only: its pages are the page cache's, shared and dropped under pressure, and
// only those read so far are resident in the game.
class MappedFile {
public:
    // Returns null when the file cannot be opened, measured or mapped, and the stream's Open then
    // falls back to ReadFile. The mapping stays valid after the descriptor is closed, so no
    // descriptor is held while a track plays.
    static std::shared_ptr<const MappedFile> Open(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        struct stat st {};
        void* at = MAP_FAILED;
        // mmap refuses a length of zero, so an empty file skips the call and leaves `at` as
        // MAP_FAILED, the same result as a failed mapping.
        if (fstat(fd, &st) == 0 && st.st_size > 0)
            at = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (at == MAP_FAILED) return nullptr;
        // Read ahead now, on the main thread, so the audio thread's reads find the pages in memory.
        madvise(at, static_cast<size_t>(st.st_size), MADV_WILLNEED);
        // The constructor is private, so make_shared cannot reach it. From here the shared_ptr
        // owns the mapping, and the last owner to let go unmaps it.
        return std::shared_ptr<const MappedFile>(
            new MappedFile(static_cast<const uint8_t*>(at), static_cast<size_t>(st.st_size)));
    }
    ~MappedFile() { munmap(const_cast<uint8_t*>(data_), size_); }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    MappedFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    const uint8_t* data_;
    size_t size_;
};

// The memory reads libvorbisfile does through its callbacks.
struct AudioStreamFile {
    // Follows fread: copies whole items only and returns their count, not bytes. With size 4,
    // count 10 and 30 bytes left, min(40, 30) / 4 gives 7 items, so 28 bytes are copied and
    // readAt_ moves on by 28.
    static size_t Read(void* ptr, size_t size, size_t count, void* source) {
        auto& s = *static_cast<AudioStream*>(source);
        if (size == 0) return 0;
        const size_t n = std::min(size * count, s.size_ - s.readAt_) / size;
        if (n == 0) return 0;  // an empty file has no data pointer to copy from
        std::memcpy(ptr, s.data_ + s.readAt_, n * size);
        s.readAt_ += n * size;
        return n;
    }
    // Follows fseek. Landing exactly on the end is allowed, since the decoder seeks there to learn
    // the file's size. A target outside 0..size returns -1 and leaves readAt_ alone, which keeps
    // readAt_ <= size_ so that the subtraction in Read cannot wrap.
    static int Seek(void* source, ogg_int64_t offset, int whence) {
        auto& s = *static_cast<AudioStream*>(source);
        const auto size = static_cast<ogg_int64_t>(s.size_);
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.readAt_)
                                                      : size;
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > size) return -1;
        s.readAt_ = static_cast<size_t>(to);
        return 0;
    }
    static long Tell(void* source) { return static_cast<long>(static_cast<AudioStream*>(source)->readAt_); }
};

// Here libvorbisfile opens the path itself, so ov_clear also closes that file. After a failed open
// there is nothing to clear.
double AudioStream::ProbeLength(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return -1.0;
    const double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    return seconds == OV_EINVAL ? -1.0 : seconds;
}

std::unique_ptr<AudioStream> AudioStream::Open(const std::string& path, int deviceRate, int deviceChannels,
                                               bool loop, std::string* error) {
    if (auto mapped = MappedFile::Open(path)) {
        std::unique_ptr<AudioStream> s(new AudioStream());
        // The pointer and size are taken before `mapped` is moved from. They stay valid afterwards
        // because mapped_ keeps the same mapping alive.
        s->data_ = mapped->Data();
        s->size_ = mapped->Size();
        s->mapped_ = std::move(mapped);
        return s->Start(path, deviceRate, deviceChannels, loop, error) ? std::move(s) : nullptr;
    }
    // An empty file cannot be mapped; it is read, and refused as not Ogg Vorbis.
    auto file = ReadFile(path);
    if (!file) {
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    return Open(std::move(file), path, deviceRate, deviceChannels, loop, error);
}

std::shared_ptr<const std::vector<uint8_t>> AudioStream::ReadFile(const std::string& path) {
    // Opening at the end makes tellg give the file's size, which is why seekg must go back to 0
    // before reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return nullptr;
    const std::streamoff size = in.tellg();
    if (size < 0) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

double AudioStream::ProbeLength(std::shared_ptr<const std::vector<uint8_t>> file) {
    // The file's own rate and layout need no converter.
    std::unique_ptr<AudioStream> s(new AudioStream());
    s->file_ = std::move(file);
    s->data_ = s->file_->data();
    s->size_ = s->file_->size();
    if (!s->OpenDecoder()) return -1.0;
    const double seconds = ov_time_total(s->vorbis_, -1);
    return seconds == OV_EINVAL ? -1.0 : seconds;
}

// `file` is dereferenced at once, so it must not be null. The stream shares ownership, which keeps
// data_ valid even if the caller drops its own reference.
std::unique_ptr<AudioStream> AudioStream::Open(std::shared_ptr<const std::vector<uint8_t>> file,
                                               const std::string& path, int deviceRate, int deviceChannels,
                                               bool loop, std::string* error) {
    std::unique_ptr<AudioStream> s(new AudioStream());
    s->file_ = std::move(file);
    s->data_ = s->file_->data();
    s->size_ = s->file_->size();
    return s->Start(path, deviceRate, deviceChannels, loop, error) ? std::move(s) : nullptr;
}

bool AudioStream::Start(const std::string& path, int deviceRate, int deviceChannels, bool loop,
                        std::string* error) {
    path_ = path;
    if (!OpenDecoder()) {
        if (error) *error = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(vorbis_, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        if (error) *error = "no audio in the file";
        return false;
    }
    // ov_time_total reports an unknown length as a negative code, which the max turns into 0.
    length_ = std::max(0.0, ov_time_total(vorbis_, -1));
    // A converter is made when either value differs: a mono 44100 Hz file on a stereo 48000 Hz
    // device needs one, while a stereo 48000 Hz file is copied straight from pcm_.
    if (info->channels != deviceChannels || info->rate != deviceRate) {
        converter_ = AudioConverter::Make(AUDIO_S16SYS, info->channels, static_cast<int>(info->rate),
                                          deviceRate, deviceChannels, error);
        if (!converter_) return false;
    }
    loop_ = loop;
    // Matches the size DecodeBlock resizes to, so those resizes reuse this storage and do not
    // allocate on the audio thread.
    pcm_.reserve(8192);
    return true;
}

AudioStream::~AudioStream() {
    // vorbis_ is null when opening or reopening failed. ov_clear frees what the decoder holds but
    // not the struct, hence the delete. This runs before the members are destroyed, so the
    // compressed bytes still exist.
    if (vorbis_) {
        ov_clear(vorbis_);
        delete vorbis_;
    }
}

bool AudioStream::DecodeBlock() {
    pcm_.resize(8192);
    pcmAt_ = 0;
    bool restarted = false;
    for (;;) {
        int section = 0;
        // Asks for signed 16-bit samples in the machine's byte order, the AUDIO_S16SYS format
        // given to the converter. One call may return far less than the buffer holds, so pcm_ is
        // cut to what arrived.
        const long got = ov_read(vorbis_, reinterpret_cast<char*>(pcm_.data()), static_cast<int>(pcm_.size()),
                                 SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (got > 0) {
            pcm_.resize(static_cast<size_t>(got));
            return true;
        }
        if (got == OV_HOLE) continue;  // a gap in the data: carry on after it
        if (got < 0) {
            failed_ = true;
            break;
        }
        if (!loop_) break;
        // The end: a loop starts over. A file cut short may not seek; opening it afresh always starts at
        // its first sample. A loop that cannot restart, or yields nothing after a restart, has failed.
        if (restarted || (ov_pcm_seek(vorbis_, 0) != 0 && !Reopen())) {
            failed_ = true;
            break;
        }
        // Allows one restart per call. Without it, a looping file that yields no samples would
        // keep this loop spinning on the audio thread.
        restarted = true;
    }
    pcm_.clear();
    return false;
}

// ov_clear leaves the struct itself allocated, and OpenDecoder uses it again. On failure vorbis_
// becomes null, which also ends the loop in Read.
bool AudioStream::Reopen() {
    ov_clear(vorbis_);
    return OpenDecoder();
}

bool AudioStream::OpenDecoder() {
    readAt_ = 0;
    if (!vorbis_) vorbis_ = new OggVorbis_File();
    // The null close callback leaves the bytes with the stream, so ov_clear never releases them
    // and Reopen can read them again.
    const ov_callbacks callbacks{AudioStreamFile::Read, AudioStreamFile::Seek, nullptr,
                                 AudioStreamFile::Tell};
    if (ov_open_callbacks(this, vorbis_, nullptr, 0, callbacks) == 0) return true;
    delete vorbis_;
    vorbis_ = nullptr;
    return false;
}

void AudioStream::Fill(uint8_t* out, int bytes) {
    const auto want = static_cast<size_t>(std::max(bytes, 0));
    const size_t got = Read(out, want);
    // Zero is silence for signed 16-bit samples.
    if (got < want) std::memset(out + got, 0, want - got);
}

size_t AudioStream::Read(uint8_t* out, size_t bytes) {
    size_t need = bytes;
    while (need > 0 && !finished_ && !failed_ && vorbis_) {
        if (converter_) {
            // Converted sound is drained before more is decoded. Zero means the converter needs
            // input: decode a block and put it in, or at the end flush once to release the samples
            // it still holds. Only when it is empty after that flush is the stream finished.
            const int got = converter_->Get(out, need);
            if (got < 0) {
                failed_ = true;
                break;
            }
            if (got > 0) {
                out += got;
                need -= static_cast<size_t>(got);
                continue;
            }
            if (DecodeBlock()) {
                converter_->Put(pcm_.data(), pcm_.size());
            } else if (!flushed_) {
                converter_->Flush();
                flushed_ = true;
            } else {
                finished_ = true;
            }
            continue;
        }
        if (pcmAt_ >= pcm_.size() && !DecodeBlock()) {
            finished_ = true;
            break;
        }
        // A block rarely matches the request, so pcmAt_ remembers the place between calls. With
        // 4096 bytes needed and 1000 left, 1000 are copied and the next pass decodes a new block
        // for the other 3096.
        const size_t n = std::min(need, pcm_.size() - pcmAt_);
        std::memcpy(out, pcm_.data() + pcmAt_, n);
        pcmAt_ += n;
        out += n;
        need -= n;
    }
    return bytes - need;
}

}  // namespace quill::platform
