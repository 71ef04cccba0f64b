// Ogg Vorbis encoding and decoding for the sound generator.
#include "audio_gen/ogg_vorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quill::audio_gen {
namespace {

// Turns stereo samples into an Ogg Vorbis image in memory and back, without touching the disk.
// Encoding feeds the samples to libvorbis in chunks, moves each finished packet into an Ogg stream
// and copies every completed page to the output. Decoding lets vorbisfile pull bytes through the
// callbacks around MemoryFile. The pages point into memory that the Ogg stream reuses, so they are
// copied here before the next call on it.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Borrows the bytes, which must outlive it. The position stays between 0 and the size, which
// ReadMemory needs for its unsigned subtraction.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

size_t ReadMemory(void* ptr, size_t size, size_t count, void* source) {
    auto& f = *static_cast<MemoryFile*>(source);
    const size_t want = size * count, left = f.bytes->size() - f.at, n = std::min(want, left);
    std::memcpy(ptr, f.bytes->data() + f.at, n);
    f.at += n;
    // Counts whole items as fread does; 0 tells vorbisfile that the data has ended.
    return size ? n / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto& f = *static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(f.bytes->size());
    ogg_int64_t to = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f.at) + offset
                                          : size + offset;
    // A seek to exactly the end is allowed, as vorbisfile does this to find the length. A refused
    // seek leaves the position alone.
    if (to < 0 || to > size) return -1;
    f.at = static_cast<size_t>(to);
    return 0;
}

long TellMemory(void* source) {
    return static_cast<long>(static_cast<MemoryFile*>(source)->at);
}

}  // namespace

std::vector<uint8_t> EncodeVorbis(const Stereo& s, int channels, float quality, int sampleRate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x51554c4c);  // fixed, so the bytes repeat
    std::vector<uint8_t> out;
    ogg_page page;
    ogg_packet packet;

    // A Vorbis stream opens with these three headers in this order. The flush after them closes
    // the page, so the audio starts on a fresh one.
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // One write may complete several blocks or none, so this empties the encoder each time.
    // Packets come out through the bitrate calls, which is why vorbis_analysis gets no packet of
    // its own.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) Append(out, page);
            }
        }
    };
    constexpr size_t Chunk = 4096;
    for (size_t at = 0; at < s.Frames(); at += Chunk) {
        // The last chunk takes what is left: 10000 frames go in as 4096, 4096 and 1808.
        const size_t n = std::min(Chunk, s.Frames() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (size_t i = 0; i < n; ++i) {
            if (channels == 1) {
                buffer[0][i] = 0.5f * (s.l[at + i] + s.r[at + i]);
            } else {
                buffer[0][i] = s.l[at + i];
                buffer[1][i] = s.r[at + i];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Writing zero frames marks the end of the stream. The encoder then releases its last blocks,
    // and the final flush writes out a page that is only partly full.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Torn down in reverse: the block and the encoder state refer to info, so it is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::optional<Stereo> DecodeVorbis(const std::vector<uint8_t>& bytes) {
    MemoryFile file{&bytes};
    OggVorbis_File vf;
    // There is no close callback because the bytes belong to the caller.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    Stereo s;
    if (channels < 1 || channels > 2) {
        ov_clear(&vf);
        return std::nullopt;
    }
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The total only sizes the buffers and is negative on an error; the loop below finds the real
    // end.
    if (total > 0) {
        s.l.reserve(static_cast<size_t>(total));
        s.r.reserve(static_cast<size_t>(total));
    }
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) {
            // A hole is a gap in the data, and decoding can go on after it; other errors give up
            // the whole clip.
            if (n == OV_HOLE) continue;
            ov_clear(&vf);
            return std::nullopt;
        }
        for (long i = 0; i < n; ++i) {
            // pcm points into the decoder's own buffers, valid until the next read, so the samples
            // are copied out.
            s.l.push_back(pcm[0][i]);
            s.r.push_back(pcm[channels == 2 ? 1 : 0][i]);
        }
    }
    ov_clear(&vf);
    return s;
}

}  // namespace quill::audio_gen
