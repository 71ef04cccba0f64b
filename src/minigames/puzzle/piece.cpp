// Piece keys, right positions and placing.
#include "minigames/puzzle/piece.h"

#include <stdexcept>
#include <string>

#include "audio/music_player.h"
#include "minigames/puzzle/puzzle_manager.h"
#include "pet/body/player_vibration.h"
#include "platform/device/haptics.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/sorting_group.h"

namespace quill {

// Gives a puzzle piece its key, its drawing order and its final placement. The key is read from
// the object's name at creation, while the right position is recorded separately from wherever the
// piece lies at that moment and must be set before the piece is completed. Completing puts it
// there, stops further presses and reports to the manager; a player's placement then adds feedback
// and leads to the clear judgement.
void Piece::OnCreate() {
    SetupPieceKey();
}

void Piece::SetupPieceKey() {
    const std::string& name = GetObject().Name();
    auto key = platform::ParseEnum<PieceKey>(name, false);
    if (!key)
        throw std::invalid_argument("a puzzle piece must be named piece_1 .. piece_16, not \"" + name + "\"");
    pieceKey = *key;
}

void Piece::SetRightPosition() {
    rightPosition = GetObject().GetTransform().LocalPosition();
}

void Piece::SetSortingOrder(int order) {
    auto* group = GetObject().GetComponent<platform::SortingGroup>();
    // The group is added on first use, so a piece that was never ordered has none and reads as 0.
    if (!group) group = GetObject().AddComponent<platform::SortingGroup>();
    group->sortingOrder = order;
}

int Piece::SortingOrder() const {
    auto* group = GetObject().GetComponent<platform::SortingGroup>();
    return group ? group->sortingOrder : 0;
}

bool Piece::Pickable() const {
    auto* image = GetObject().GetComponent<platform::Image>();
    // Completion switches this same raycast target off, so a placed piece fails here as well as on
    // its completed flag.
    return image && image->raycastTarget;
}

void Piece::MakesCompleted(bool isInitialSetting) {
    platform::Transform& transform = GetObject().GetTransform();
    // The right position is in the board's frame, so the piece must already be the board's child
    // or it lands elsewhere.
    transform.SetLocalPosition(rightPosition);
    IsCompleted = true;
    SetSortingOrder(0);
    if (auto* image = GetObject().GetComponent<platform::Image>()) image->raycastTarget = false;

    PuzzleManager* manager = PuzzleManager::Inst();
    if (manager) {
        // Each call adds one with no check for an earlier completion, so a piece must be completed
        // only once.
        manager->CompletedPieceCount += 1;
        manager->ChangePieceProgressAsTrue(pieceKey);
    }
    if (isInitialSetting) return;

    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::PieceCompleted);
    // The judgement waits for the bounce; the tween dies with the piece, so a scene left mid-bounce
    // judges nothing (the stored progress already holds the placement).
    platform::DoPunchScale(transform, glm::vec3(PunchScale), PunchSeconds, PunchVibrato, PunchElasticity)
        .SetTarget(this)
        .OnComplete([] {
            // The manager is looked up when the bounce ends, half a second later, rather than
            // captured now, since it may be gone by then.
            if (PuzzleManager* m = PuzzleManager::TryInst()) m->JudgeGameClear();
        });
    if (PlayerVibration* vibration = PlayerVibration::TryInst()) vibration->PlayPuzzleVibe();
}

}  // namespace quill
