// MySimpleAnim: the rabbit's clip player, addressed by clip name; "finished" is one full play of the clip.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pet/body/anim_key.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
class AnimationClip;
class ClipPlayer;
}  // namespace quill::platform

namespace quill {

class MySimpleAnim : public platform::SingletonComponent<MySimpleAnim> {
public:
    // Every cross-fade in the game takes this long.
    static constexpr float DefaultFade = 0.3f;

    std::vector<std::shared_ptr<const platform::AnimationClip>> _animationClipList;
    platform::ClipPlayer* _simpleAnimation = nullptr;
    std::string _currentStateName = "Sitting_01";

    void CrossFade(std::string_view stateName, float fadeLength);
    void CrossFade(AnimKey key, float fadeLength = DefaultFade) {
        CrossFade(platform::EnumName(key), fadeLength);
    }
    // The current state has played through at least once.
    bool IsFinished() const;
    const std::string& CurrentStateName() const { return _currentStateName; }

protected:
    void OnFirstRun() override;

private:
    void TakePlayer();
};

}  // namespace quill
