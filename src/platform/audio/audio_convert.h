// AudioConverter: interleaved samples of any SDL format, rate and layout turned into the device's signed
// 16-bit frames, shared by whole-clip decoding and streaming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _SDL_AudioStream;

namespace quill::platform {

// The sample layout the mixer mixes in: signed 16-bit, native byte order (SDL converts to what the sound
// card wants).
inline constexpr int DeviceSampleBytes = 2;

// SDL's resampling converter, owned. Put what was decoded, Flush at the end, Get what came out.
class AudioConverter {
public:
    // `format` is an SDL_AudioFormat. nullptr and `error` when SDL cannot convert between the two.
    static std::unique_ptr<AudioConverter> Make(uint16_t format, int channels, int rate, int deviceRate,
                                                int deviceChannels, std::string* error);
    ~AudioConverter();
    AudioConverter(const AudioConverter&) = delete;
    AudioConverter& operator=(const AudioConverter&) = delete;

    bool Put(const uint8_t* data, size_t bytes);
    // Ends the input: what the resampler still holds comes out with the next Gets.
    bool Flush();
    // Up to `bytes` of converted samples; 0 when none are ready, negative on an error.
    int Get(uint8_t* out, size_t bytes);

    // Converts a whole buffer at once; nullopt and `error` when SDL cannot.
    static std::optional<std::vector<uint8_t>> ConvertAll(const uint8_t* data, size_t bytes, uint16_t format,
                                                          int channels, int rate, int deviceRate,
                                                          int deviceChannels, std::string* error);

private:
    explicit AudioConverter(_SDL_AudioStream* stream) : stream_(stream) {}
    _SDL_AudioStream* stream_;
};

}  // namespace quill::platform
