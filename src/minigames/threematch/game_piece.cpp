// GamePiece: moves eased between cells, the matched face, and leaving the grid when destroyed.
#include "minigames/threematch/game_piece.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "minigames/threematch/board.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/tween/transform_tweens.h"

namespace quill {

using platform::Wait;

// Moves a board piece between cells frame by frame and plays its scale effects. Move starts
// MoveRoutine, which eases the local position with Interpolate and reports the arrival to the
// board through PlaceGamePiece. m_isMoving guards the whole trip: it is set when the routine
// starts and cleared on arrival or when the routine is stopped, and Move does nothing while it is
// set. Squash and PlayMatchEffect both write the local scale, so each kills squash_ and goes back
// to a scale of one first.
float GamePiece::Interpolate(InterpType type, float t) {
    constexpr float HalfPi = std::numbers::pi_v<float> * 0.5f;
    switch (type) {
        case InterpType::Linear:
            return t;
        case InterpType::EaseOut:
            return std::sin(t * HalfPi);
        case InterpType::EaseIn:
            return 1.0f - std::cos(t * HalfPi);
        case InterpType::SmoothStep:
            return t * t * (3.0f - 2.0f * t);
        case InterpType::SmootherStep:
            return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
    }
    return t;
}

void GamePiece::OnCreate() {
    FindSpriteRenderer();
}

void GamePiece::FindSpriteRenderer() {
    if (!spriteRenderer.WasSet())
        spriteRenderer = GetObject().GetComponentInChildren<platform::SpriteRenderer>(true);
}

void GamePiece::OnDestroy() {
    if (Board* board = m_board.Get()) board->ForgetPiece(*this);
}

void GamePiece::Move(int destX, int destY, float timeToMove) {
    if (m_isMoving) return;
    StartRoutine(
        MoveRoutine(glm::vec3(static_cast<float>(destX), static_cast<float>(destY), 0.0f), timeToMove));
}

platform::Routine GamePiece::MoveRoutine(glm::vec3 destination, float timeToMove) {
    platform::Transform& transform = GetTransform();
    const glm::vec3 start = transform.LocalPosition();
    float elapsed = 0.0f;
    m_isMoving = true;
    // A piece stopped mid-move (its board left the scene) must not stay marked as moving.
    platform::Defer stillMoving{[this] { m_isMoving = false; }};
    while (true) {
        // Arrival is tested before time is added, so a piece that already stands on its
        // destination finishes on the first pass. A moving piece is placed on the pass after the
        // step that brought it within 0.01 units.
        if (glm::distance(transform.LocalPosition(), destination) < 0.01f) {
            if (Board* board = m_board.Get()) {
                // The destination was built from whole cell numbers, so the casts back to int lose
                // nothing. m_isMoving is still true here, so a Move on this piece from inside
                // PlaceGamePiece would be ignored.
                board->PlaceGamePiece(this, static_cast<int>(destination.x), static_cast<int>(destination.y));
            }
            m_isMoving = false;
            stillMoving.Dismiss();
            // A fall of a cell or more lands with a little squash.
            if (start.y - destination.y >= 0.99f) Squash();
            co_return;
        }
        elapsed += static_cast<float>(GetWorld().Time().deltaTime);
        // A time of zero or less jumps straight to the end. Otherwise 0.25 s into a 0.5 s move
        // gives t = 0.5, which SmootherStep maps to 0.125 * 4 = 0.5.
        const float t = timeToMove > 0.0f ? std::clamp(elapsed / timeToMove, 0.0f, 1.0f) : 1.0f;
        const float eased = std::clamp(Interpolate(interpolation, t), 0.0f, 1.0f);
        transform.SetLocalPosition(start + (destination - start) * eased);
        co_await Wait::Frame();
    }
}

void GamePiece::Squash() {
    platform::Transform& t = GetTransform();
    squash_.Kill();
    t.SetLocalScale(glm::vec3(1.0f));
    squash_ = platform::DoPunchScale(t, glm::vec3(0.14f, -0.16f, 0.0f), 0.22f, 6, 0.6f);
}

void GamePiece::PlayMatchEffect() {
    if (platform::SpriteRenderer* face = spriteRenderer.Get()) {
        // Without a matched picture the piece keeps its ordinary face and just shakes.
        if (matchFace) face->sprite = matchFace;
    }
    // The shake starts from the piece's own size, never from half a landing squash.
    squash_.Kill();
    GetTransform().SetLocalScale(glm::vec3(1.0f));
    platform::DoShakeScale(GetTransform(), MatchShakeSeconds, MatchShakeStrength, MatchShakeVibrato,
                           MatchShakeRandomness, true);
}

}  // namespace quill
