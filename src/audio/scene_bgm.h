// SceneBgm: plays a scene's own main track when the scene starts; the mini-game scenes carry one until their
// managers, which start the track themselves, are built.
#pragma once

#include "audio/music_player.h"
#include "platform/scene/component.h"

namespace quill {

class SceneBgm : public platform::Component {
public:
    explicit SceneBgm(MusicPlayer::BgmType type) : type_(type) {}

protected:
    // Starts MusicPlayer.PlayMainBgm on this component; the ambient layer is left as it is.
    void OnFirstRun() override;

private:
    MusicPlayer::BgmType type_;
};

}  // namespace quill
