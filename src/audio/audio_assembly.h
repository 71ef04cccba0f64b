// The audio objects each scene adds: the run's music player, the garden's music manager, a mini-game's track.
#pragma once

#include "audio/music_player.h"

namespace quill::platform {
class SceneManager;
}

namespace quill {

class SceneAssembly;

// The player and its clips, made once per run: later loads of the scene find it already there.
void BuildMusicPlayer(platform::SceneManager& scenes);
void BuildGardenMusic(platform::SceneManager& scenes);
void BuildSceneTrack(platform::SceneManager& scenes, MusicPlayer::BgmType type);

// The same as features: the garden's music, and the player alone for a scene whose own manager starts its
// track (the puzzle's and the three-match's).
void AssembleGardenMusic(SceneAssembly& assembly);
void AssembleMusicPlayer(SceneAssembly& assembly);

}  // namespace quill
