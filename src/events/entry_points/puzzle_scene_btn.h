// PuzzleSceneBtn: the garden button that opens the puzzle, and where handed-out piece points are seen to
// arrive: they fly into it, and it bounces until it is tapped.
#pragma once

#include <memory>

#include "platform/scene/singleton_component.h"
#include "platform/tween/tween.h"

namespace quill::platform {
class Button;
struct Sprite;
}  // namespace quill::platform

namespace quill {

// The points themselves are stored by ProvidePuzzlePoint (progression/puzzle_point.h), the one way in for
// every reward; the button only hears of them through ItemManager::PuzzlePointProvidedHandler.
class PuzzleSceneBtn : public platform::SingletonComponent<PuzzleSceneBtn> {
public:
    static constexpr float BounceScale = 0.15f;
    static constexpr float BounceDuration = 1.5f;
    // Loaded with the first points that fly in.
    static constexpr const char* PuzzleSpritePicture = "Images/PiecePoint";

    std::shared_ptr<platform::Sprite> puzzleSprite;
    platform::Tween tween;
    platform::Button* btn = nullptr;

    // Stops the bounce and opens the puzzle.
    void Tap();
    // Up to the flight controller's maximum of piece sprites fly in, then the button bounces.
    void PlayPointGetAnimation(int amount);
    // Grows by 0.15 over 1.5 s and starts again, forever.
    void PlayBtnAnimation();
    // Back to its size at once; the bounce ends.
    void StopBtnAnimation();
    bool IsBouncing() const { return tween.IsActive(); }

protected:
    void OnFirstRun() override;
};

}  // namespace quill
