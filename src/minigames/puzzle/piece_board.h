// PieceBoard and PuzzleContent: the board that holds a puzzle's pieces, and the content around it.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill {

// The direct children of the board are the puzzle's pieces, each laid where it belongs.
class PieceBoard : public platform::Component {
public:
    std::vector<platform::Ref<platform::Object>> pieces;

    // Takes every direct child as a piece, in child order, and records where each lies as its right place:
    // call it while the pieces still lie where the template put them.
    void InitializePieces();
    // The pieces still alive (obtained ones; the rest are destroyed at the start).
    std::vector<platform::Object*> GetAllPieces() const;
    // Re-parents a piece onto the board keeping where it is on screen.
    void SetPieceAsChild(platform::Object& piece);
};

class PuzzleContent : public platform::Component {
public:
    static constexpr float ClearPunch = 0.1f;
    static constexpr float ClearPunchSeconds = 0.5f;

    platform::Ref<PieceBoard> pieceBoard;

    std::vector<platform::Object*> GetAllPieces() const;
    void SetPieceAsChild(platform::Object& piece);
    // A punch of the content's scale.
    void ExcuteClearEffect();
};

// Moves `child` under `parent` keeping the on-screen point of its pivot: its Transform position becomes
// that point in the parent's frame. UI objects have no world pose of their own to keep.
void SetUiParentKeepingPlace(platform::Object& child, platform::Object& parent);

}  // namespace quill
