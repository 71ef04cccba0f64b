// SceneBgm: a scene's main track.
#include "audio/scene_bgm.h"

namespace quill {

void SceneBgm::OnFirstRun() {
    if (MusicPlayer* player = MusicPlayer::Inst()) StartRoutine(player->PlayMainBgm(type_));
}

}  // namespace quill
