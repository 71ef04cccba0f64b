// ScrollController and PieceWrap: the strip of slots the obtained pieces wait in.
#pragma once

#include <vector>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill {

// Marks one slot of the strip.
class PieceWrap : public platform::Component {};

// On the strip's content row: its direct children are the slots.
class ScrollController : public platform::SingletonComponent<ScrollController> {
public:
    std::vector<platform::Ref<platform::Object>> pieceWraps;

    // Piece i goes into slot i, at the slot's centre; pieces past the last slot stay where they are
    // (logged: the strip has fewer slots than a puzzle has pieces).
    void SetPiecesAsChild(const std::vector<platform::Object*>& pieces);
    // Back into the slot the piece was given.
    void SetPieceAsChild(platform::Object& piece);
    // Destroys every slot without a piece, so the row closes up.
    void RemoveEmptyPieceWrap();
    // The slots still alive, in order.
    std::vector<platform::Object*> LiveWraps() const;

protected:
    void OnSingletonCreate() override;
};

}  // namespace quill
