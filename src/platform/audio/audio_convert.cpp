// AudioConverter over SDL_AudioStream.
#include "platform/audio/audio_convert.h"

#include <SDL.h>

#include <algorithm>
#include <climits>

namespace quill::platform {

// Wraps one SDL audio stream that turns samples of a source format into the device's signed 16-bit
// frames. Data passes through in order: Make fixes both formats, Put feeds input, Flush ends it,
// and Get drains the result. ConvertAll runs that whole sequence for one buffer, or just copies it
// when the formats already agree. The converter owns its SDL stream and frees it when destroyed.
std::unique_ptr<AudioConverter> AudioConverter::Make(uint16_t format, int channels, int rate, int deviceRate,
                                                     int deviceChannels, std::string* error) {
    SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                                                 static_cast<Uint8>(deviceChannels), deviceRate);
    if (!stream) {
        if (error) *error = std::string("no conversion to the device's format: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<AudioConverter>(new AudioConverter(stream));
}

AudioConverter::~AudioConverter() {
    SDL_FreeAudioStream(stream_);
}

bool AudioConverter::Put(const uint8_t* data, size_t bytes) {
    // SDL takes an int length: large buffers go in pieces.
    while (bytes > 0) {
        const size_t piece = std::min<size_t>(bytes, INT_MAX / 2);
        if (SDL_AudioStreamPut(stream_, data, static_cast<int>(piece)) != 0) return false;
        data += piece;
        bytes -= piece;
    }
    return true;
}

bool AudioConverter::Flush() {
    return SDL_AudioStreamFlush(stream_) == 0;
}

int AudioConverter::Get(uint8_t* out, size_t bytes) {
    return SDL_AudioStreamGet(stream_, out, static_cast<int>(std::min<size_t>(bytes, INT_MAX)));
}

std::optional<std::vector<uint8_t>> AudioConverter::ConvertAll(const uint8_t* data, size_t bytes,
                                                               uint16_t format, int channels, int rate,
                                                               int deviceRate, int deviceChannels,
                                                               std::string* error) {
    // All three must match: equal rates with mono input and a stereo device still need converting.
    // The copy keeps a partial last frame, which AudioClip::Samples trims.
    if (format == AUDIO_S16SYS && channels == deviceChannels && rate == deviceRate)
        return std::vector<uint8_t>(data, data + bytes);
    std::unique_ptr<AudioConverter> converter =
        Make(format, channels, rate, deviceRate, deviceChannels, error);
    if (!converter) return std::nullopt;
    // The flush must come before the output is counted and read, or the tail held back for
    // resampling would be missing from the clip.
    if (!converter->Put(data, bytes) || !converter->Flush()) {
        if (error) *error = std::string("converting to the device's format failed: ") + SDL_GetError();
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    const int available = SDL_AudioStreamAvailable(converter->stream_);
    // A negative count cast to size_t would ask for a huge buffer.
    out.resize(static_cast<size_t>(std::max(available, 0)));
    size_t at = 0;
    for (;;) {
        // Keeps the request above zero bytes, since a result of 0 is taken as the end of the
        // output.
        if (at == out.size()) out.resize(out.size() + 4096);
        const int got = converter->Get(out.data() + at, out.size() - at);
        if (got < 0) {
            if (error) *error = std::string("converting to the device's format failed: ") + SDL_GetError();
            return std::nullopt;
        }
        if (got == 0) break;
        at += static_cast<size_t>(got);
    }
    // Cuts off the room that was added but never filled.
    out.resize(at);
    return out;
}

}  // namespace quill::platform
