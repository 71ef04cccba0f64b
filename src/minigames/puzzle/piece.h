// Piece: one jigsaw piece of a puzzle content: its key from its name, its right place on the board, the
// strip slot it waits in, and its placing.
#pragma once

#include <glm/vec3.hpp>

#include "minigames/puzzle/piece_key.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill::platform {
class Image;
class SortingGroup;
}  // namespace quill::platform

namespace quill {

// The pieces are widgets of the puzzle's canvas: a piece's local position is its Transform's, in its
// parent's frame (canvas units, origin at the parent's centre), and its pick box is the clear image of its
// own rect (its cell), switched off with that image's raycast target.
class Piece : public platform::Component {
public:
    static constexpr const char* Tag = "Puzzle";
    static constexpr float PunchScale = 2.0f;
    static constexpr float PunchSeconds = 0.5f;
    static constexpr int PunchVibrato = 10;
    static constexpr float PunchElasticity = 1.0f;

    glm::vec3 rightPosition{0.0f};
    bool IsCompleted = false;
    bool Selected = false;
    PieceKey pieceKey = PieceKey::piece_1;
    platform::Ref<platform::Object> parentPieceWrap;

    // From the object's name, which must be one of "piece_1" .. "piece_16": a template with another name is
    // a build mistake and throws std::invalid_argument.
    void SetupPieceKey();
    // Records the current local position as the right one.
    void SetRightPosition();
    glm::vec3 GetRightPosition() const { return rightPosition; }
    void SetParentPieceWrap(platform::Object* wrap) { parentPieceWrap = wrap; }
    platform::Object* GetParentPieceWrap() const { return parentPieceWrap.Get(); }
    PieceKey GetPieceKey() const { return pieceKey; }

    // Moves the piece to its right position for good and counts it; a placement by the player
    // (!isInitialSetting) also plays the sound, the bounce (the completion judgement follows it) and the
    // haptic.
    void MakesCompleted(bool isInitialSetting);

    void SetSortingOrder(int order);
    int SortingOrder() const;
    // Whether a press can pick the piece.
    bool Pickable() const;

protected:
    void OnCreate() override;
};

}  // namespace quill
