// AudioSource: one clip at a time on a mixer voice (or timed silently without a device), plus one-shots.
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill::platform {

AudioSource::~AudioSource() {
    // Voices are the mixer's: a source freed without its destroy hook (world teardown) still lets go.
    auto& mixer = AudioMixer::Get();
    mixer.Stop(voice_);
    // The shared clips in oneShots_ are released only after this body ends, so each voice is
    // stopped while its clip is still held.
    for (auto& shot : oneShots_) mixer.Stop(shot.voice);
}

double AudioSource::Now() const {
    return GetWorld().Time().unscaledTime;
}

bool AudioSource::CanPlay(const AudioClip* clip, const char* what) const {
    // The null test comes first because the inactive warning reads the clip's name.
    if (!clip) {
        log::Warn("audio: {} on '{}' without a clip", what, GetObject().Name());
        return false;
    }
    if (!IsActiveAndEnabled()) {
        log::Warn("audio: {} of '{}' on '{}', which is inactive", what, clip->Name(), GetObject().Name());
        return false;
    }
    return true;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Runs before clip_ changes, so playing_ is never true beside a null clip_, which IsPlaying
    // would dereference for a silent play. One-shots keep sounding.
    if (playing_) {
        AudioMixer::Get().Stop(voice_);
        voice_ = {};
        playing_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because std::clamp would let it through.
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (playing_ && !silent_) AudioMixer::Get().SetVolume(voice_, volume_);
}

void AudioSource::SetReservedChannel(std::optional<int> channel) {
    if (channel && (*channel < 0 || *channel >= AudioMixer::ReservedChannels)) {
        log::Error("audio: '{}' asked for reserved channel {}; only 0 and 1 exist", GetObject().Name(),
                   *channel);
        return;
    }
    reservedChannel_ = channel;
}

void AudioSource::Play() {
    if (!CanPlay(clip_.get(), "play")) return;
    auto& mixer = AudioMixer::Get();
    mixer.Stop(voice_);
    // -1 asks for a free channel. playing_ is set even if the returned voice is silent; IsPlaying
    // then asks the mixer, or the clock when there is no device.
    voice_ = mixer.Play(*clip_, reservedChannel_.value_or(-1), loop_, volume_);
    playing_ = true;
    silent_ = !mixer.HasDevice();
    // Copied so that a later SetLoop cannot change how this play is timed.
    playLoop_ = loop_;
    startedAt_ = Now();
}

void AudioSource::Stop() {
    auto& mixer = AudioMixer::Get();
    mixer.Stop(voice_);
    voice_ = {};
    playing_ = false;
    for (auto& shot : oneShots_) mixer.Stop(shot.voice);
    oneShots_.clear();
}

// A play that ends by itself leaves playing_ set, so the answer is worked out on each call.
// Without a device, a 2-second clip started at 10.0 ends at about 12.0.
bool AudioSource::IsPlaying() const {
    if (!playing_) return false;
    if (!silent_) return AudioMixer::Get().IsPlaying(voice_);
    // Ends on the frame a real-seconds wait of the clip's length would end on.
    return playLoop_ || Now() - startedAt_ < clip_->Length() - RoutineScheduler::Tolerance;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay(clip.get(), "one-shot")) return;
    auto& mixer = AudioMixer::Get();
    // Drops finished shots, and with them their hold on the clips.
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !mixer.IsPlaying(shot.voice); });
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    // The scale has no upper limit but the product does: volume 0.5 at scale 3 gives 1.5, played
    // at 1.0.
    AudioMixer::Voice voice = mixer.Play(*clip, -1, false, std::min(volume_ * scale, 1.0f));
    if (mixer.IsPlaying(voice)) oneShots_.push_back(OneShot{std::move(clip), voice});
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace quill::platform
