// MusicPlayer: layer fades as tweens on the sources' volumes, stops as timed routines, effects on idle
// voices.
#include "audio/music_player.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"

namespace quill {

using platform::AudioSource;
using platform::Routine;
using platform::Wait;

// Plays two looping background layers and short effects, finding each clip by its enum name.
// OnCreate claims the world's singleton slot and builds the sources, so it must run before any
// play or stop call. A track change fades the old clip out, stops it, looks up the new one and
// fades that in; tweens move the volume while the routine only waits. The effect clips must be in
// seList before OnCreate, which sizes the voices by it.
MusicPlayer* MusicPlayer::Inst() {
    platform::World* world = platform::World::Current();
    if (!world) return nullptr;
    platform::Component* slot = world->SingletonSlot(typeid(MusicPlayer));
    // A destroyed player can sit in the slot until its OnDestroy clears it, and counts as none.
    return slot && !slot->IsDestroyed() ? static_cast<MusicPlayer*>(slot) : nullptr;
}

void MusicPlayer::OnCreate() {
    // Taken by reference, so that the assignment below fills the world's own slot.
    platform::Component*& slot = GetWorld().SingletonSlot(typeid(MusicPlayer));
    if (slot && slot != this && !slot->IsDestroyed()) {
        // A later load of the scene that holds the player: the first one plays on.
        Destroy(&GetObject());
        // The duplicate builds no sources and leaves isInst_ false, so its OnDestroy does not
        // touch the slot.
        return;
    }
    slot = this;
    isInst_ = true;
    auto& scenes = GetObject().Manager();
    bgmSource = scenes.CreateObject("bgmSource", &GetObject())->AddComponent<AudioSource>();
    bgmSource->SetReservedChannel(0);
    sbuBgmSource = scenes.CreateObject("sbuBgmSource", &GetObject())->AddComponent<AudioSource>();
    sbuBgmSource->SetReservedChannel(1);
    // With all 12 effect files loaded, 12 effects can sound at once and a 13th is dropped.
    for (size_t i = 0; i < seList.size(); ++i) seSources.push_back(GetObject().AddComponent<AudioSource>());
    scenes.MarkSurviving(GetObject());
}

void MusicPlayer::OnDestroy() {
    if (!isInst_) return;
    platform::Component*& slot = GetWorld().SingletonSlot(typeid(MusicPlayer));
    // A new player may already have replaced this one in the slot, since OnCreate accepts a slot
    // whose holder is destroyed.
    if (slot == this) slot = nullptr;
}

std::shared_ptr<platform::AudioClip> MusicPlayer::Find(
    const std::vector<std::shared_ptr<platform::AudioClip>>& list, std::string_view name) {
    for (const auto& clip : list)
        if (clip && clip->Name() == name) return clip;
    // Said once per name: the file's own load already logged why it is missing.
    if (reportedMissing_.emplace(name).second) platform::log::Error("MusicPlayer: no clip named {}", name);
    return nullptr;
}

Routine MusicPlayer::FadeOutBgm(AudioSource* source) {
    GetWorld().Tweens().To<float>([source] { return source->Volume(); },
                                  [source](float v) { source->SetVolume(v); }, 0.0f, fadeTime,
                                  &source->GetObject());
    // Waits for the same length of time as the tween, not for the tween itself, so the two
    // durations must stay equal or the stop would cut the fade short.
    co_await Wait::Seconds(fadeTime);
    source->Stop();
    source->SetClip(nullptr);
}

Routine MusicPlayer::FadeInBgm(AudioSource* source, BgmType type, float volume) {
    // Runs even when the layer is idle: with a fadeTime of 0.5 the new track starts after about
    // 0.5 s and reaches its level at about 1 s.
    co_await FadeOutBgm(source);
    std::shared_ptr<platform::AudioClip> clip = Find(bgmList, platform::EnumName(type));
    // The old track is already gone here, so a missing clip leaves the layer silent.
    if (!clip) co_return;
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    // Silenced before Play, so the track is not heard ahead of its fade.
    source->SetVolume(0.0f);
    source->Play();
    // Not waited for: the routine ends while the volume is still rising.
    GetWorld().Tweens().To<float>([source] { return source->Volume(); },
                                  [source](float v) { source->SetVolume(v); }, volume, fadeTime,
                                  &source->GetObject());
}

Routine MusicPlayer::PlayMainBgm(BgmType type) {
    return FadeInBgm(bgmSource, type, MainBgmVolume);
}

Routine MusicPlayer::PlaySubBgm(BgmType type) {
    return FadeInBgm(sbuBgmSource, type, SubBgmVolume);
}

Routine MusicPlayer::StopMainBGM() {
    return FadeOutBgm(bgmSource);
}

Routine MusicPlayer::StopSubBGM() {
    return FadeOutBgm(sbuBgmSource);
}

void MusicPlayer::PlaySE(SeType type) {
    std::shared_ptr<platform::AudioClip> clip = Find(seList, platform::EnumName(type));
    if (!clip) return;
    for (AudioSource* voice : seSources) {
        if (voice->IsPlaying()) continue;
        // Moving the clip inside the loop is sound because the function returns after the first
        // idle voice.
        voice->SetClip(std::move(clip));
        voice->SetVolume(SeVolume);
        voice->Play();
        return;
    }
    platform::log::Debug("MusicPlayer: every voice is busy; {} is dropped", platform::EnumName(type));
}

}  // namespace quill
