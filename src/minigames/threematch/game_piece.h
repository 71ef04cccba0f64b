// GamePiece: one coloured piece of the three-match board: its cell, its eased moves and its matched face.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/enum/enum_names.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/tween/tween.h"

namespace quill::platform {
class SpriteRenderer;
struct Sprite;
}  // namespace quill::platform

namespace quill {

class Board;

class GamePiece : public platform::Component {
public:
    enum class InterpType : int32_t { Linear = 0, EaseOut = 1, EaseIn = 2, SmoothStep = 3, SmootherStep = 4 };
    enum class MatchValue : int32_t { Blue = 0, Pink = 1, White = 2, Yellow = 3, Red = 4 };
    static constexpr int MatchValueCount = 5;

    static constexpr float MatchShakeSeconds = 0.8f;
    static constexpr float MatchShakeStrength = 0.6f;
    static constexpr int MatchShakeVibrato = 10;
    static constexpr float MatchShakeRandomness = 90.0f;

    int xIndex = 0;
    int yIndex = 0;
    platform::Ref<Board> m_board;
    bool m_isMoving = false;
    InterpType interpolation = InterpType::SmootherStep;
    std::shared_ptr<platform::Sprite> matchFace;
    platform::Ref<platform::SpriteRenderer> spriteRenderer;  // from the piece's own object when not set
    MatchValue matchValue = MatchValue::Blue;
    // The board's list unions: the last list this piece was added to, so each piece joins a list once.
    uint32_t listMark = 0;

    void Init(Board* board) { m_board = board; }
    void SetCoord(int x, int y) {
        xIndex = x;
        yIndex = y;
    }
    // Starts the move to world cell (destX, destY) over timeToMove seconds; ignored while a move runs.
    void Move(int destX, int destY, float timeToMove);
    // The matched face and a fading shake of the scale.
    void PlayMatchEffect();

    // Eased progress of a move for linear progress t (0..1).
    static float Interpolate(InterpType type, float t);

protected:
    // The sprite renderer, unless the template handed it over.
    void OnCreate() override;
    // A piece destroyed by anything but the board leaves its cell, so the grid never holds a dead piece.
    void OnDestroy() override;

private:
    platform::Routine MoveRoutine(glm::vec3 destination, float timeToMove);
    void Squash();
    void FindSpriteRenderer();

    platform::Tween squash_;
};

inline constexpr auto MatchValueNames =
    platform::MakeEnumNames<GamePiece::MatchValue>("Blue", "Pink", "White", "Yellow", "Red");
constexpr const auto& NamesOf(GamePiece::MatchValue) {
    return MatchValueNames;
}
inline constexpr auto InterpTypeNames = platform::MakeEnumNames<GamePiece::InterpType>(
    "Linear", "EaseOut", "EaseIn", "SmoothStep", "SmootherStep");
constexpr const auto& NamesOf(GamePiece::InterpType) {
    return InterpTypeNames;
}

}  // namespace quill
