// Assembly of the audio objects.
#include "audio/audio_assembly.h"

#include "assembly/scene_assembly.h"
#include "audio/garden_bgm_manager.h"
#include "audio/music_clips.h"
#include "audio/scene_bgm.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace quill {

// The player survives scene loads, so the Inst() check keeps a later load from reading every clip
// again. The garden and scene-track builders call this first because what they add plays through
// that player.
void BuildMusicPlayer(platform::SceneManager& scenes) {
    if (MusicPlayer::Inst()) return;
    scenes.CreateObject("MusicPlayer")->AddComponent<MusicPlayer>(LoadBgmClips(), LoadSeClips());
}

void BuildGardenMusic(platform::SceneManager& scenes) {
    BuildMusicPlayer(scenes);
    scenes.CreateObject("GardenBGMManager")->AddComponent<GardenBGMManager>();
}

// SceneBgm's first run does nothing when Inst() is null, so the player has to come first.
void BuildSceneTrack(platform::SceneManager& scenes, MusicPlayer::BgmType type) {
    BuildMusicPlayer(scenes);
    scenes.CreateObject("SceneBgm")->AddComponent<SceneBgm>(type);
}

void AssembleGardenMusic(SceneAssembly& assembly) {
    BuildGardenMusic(assembly.scenes);
}

void AssembleMusicPlayer(SceneAssembly& assembly) {
    BuildMusicPlayer(assembly.scenes);
}

}  // namespace quill
