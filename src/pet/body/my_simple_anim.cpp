// Clip states and cross-fades on the pet's player.
#include "pet/body/my_simple_anim.h"

#include "platform/anim/animation_clip.h"
#include "platform/anim/clip_player.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace quill {

void MySimpleAnim::TakePlayer() {
    if (_simpleAnimation) return;
    _simpleAnimation = GetObject().GetComponent<platform::ClipPlayer>();
    if (!_simpleAnimation) {
        platform::log::Error("MySimpleAnim: no clip player on {}", GetObject().Name());
        return;
    }
    for (const auto& clip : _animationClipList) {
        if (clip && !_simpleAnimation->HasState(clip->name)) _simpleAnimation->AddState(clip->name, clip);
    }
}

void MySimpleAnim::OnFirstRun() {
    TakePlayer();
}

void MySimpleAnim::CrossFade(std::string_view stateName, float fadeLength) {
    _currentStateName = std::string(stateName);
    // An act may ask before this component's own first run in the same frame.
    TakePlayer();
    if (_simpleAnimation) _simpleAnimation->CrossFade(stateName, fadeLength);
}

bool MySimpleAnim::IsFinished() const {
    return _simpleAnimation && _simpleAnimation->NormalizedTime() >= 1.0;
}

}  // namespace quill
