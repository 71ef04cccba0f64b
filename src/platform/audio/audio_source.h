// AudioSource: a component that plays a clip (looping or not, at a volume) and one-shot effects.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/scene/component.h"

namespace quill::platform {

// Plays through AudioMixer::Get(). With a device, IsPlaying follows the channel; without one (null or
// unopened mixer) a play lasts the clip's length in unscaled game time (ending on the frame a real-seconds
// wait of that length ends), or until Stop when looping, so game logic runs the same headless. Stops when
// disabled or destroyed.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    // A different clip stops what this source plays.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // Clamped to 0..1 (NaN counts as 0); applies at once to the clip playing, so fades can drive it.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // 0 or 1: play on that reserved background channel; nullopt: any free channel. Others are refused
    // and logged. Takes effect at the next Play.
    void SetReservedChannel(std::optional<int> channel);
    std::optional<int> ReservedChannel() const { return reservedChannel_; }

    // Starts the clip from its beginning (restarting it if playing). No clip, or an inactive source:
    // logged, nothing plays.
    void Play();
    // Stops the clip and this source's one-shots.
    void Stop();
    bool IsPlaying() const;
    // Fires `clip` once on a free channel at volume × volumeScale, alongside whatever this source plays;
    // dropped when every voice is busy. Keeps the clip alive while it sounds.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    double Now() const;
    bool CanPlay(const AudioClip* clip, const char* what) const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    std::optional<int> reservedChannel_;

    // The current play.
    bool playing_ = false;
    bool silent_ = false;  // played without a device: timed by the clip's length
    bool playLoop_ = false;
    double startedAt_ = 0.0;
    AudioMixer::Voice voice_;

    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        AudioMixer::Voice voice;
    };
    std::vector<OneShot> oneShots_;
};

}  // namespace quill::platform
