// Filling and closing up the strip.
#include "minigames/puzzle/scroll_controller.h"

#include "minigames/puzzle/piece.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace quill {
namespace {

// Puts puzzle pieces into the strip's slots and removes the slots left over. The slots are the
// strip's children, collected once at creation; SetPiecesAsChild fills them in order, and
// RemoveEmptyPieceWrap must follow it. Each piece remembers its slot, so SetPieceAsChild can
// return it there.
void PutInto(platform::Object& piece, platform::Object& wrap) {
    piece.SetParent(&wrap, false);
    piece.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    if (auto* p = piece.GetComponent<Piece>()) p->SetParentPieceWrap(&wrap);
}

// A destroyed child can still be listed, and must not keep its slot alive.
bool HasLiveChild(const platform::Object& o) {
    for (const auto& child : o.Children()) {
        if (!child->IsDestroyed()) return true;
    }
    return false;
}

}  // namespace

void ScrollController::OnSingletonCreate() {
    pieceWraps.clear();
    for (const auto& child : GetObject().Children()) pieceWraps.emplace_back(child.get());
}

std::vector<platform::Object*> ScrollController::LiveWraps() const {
    std::vector<platform::Object*> wraps;
    for (const auto& ref : pieceWraps) {
        if (platform::Object* o = ref.Get()) wraps.push_back(o);
    }
    return wraps;
}

void ScrollController::SetPiecesAsChild(const std::vector<platform::Object*>& pieces) {
    const std::vector<platform::Object*> wraps = LiveWraps();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Surplus pieces stay where they are; those before them are already in their slots.
        if (i >= wraps.size()) {
            platform::log::Error("The puzzle strip has {} slots for {} pieces", wraps.size(), pieces.size());
            return;
        }
        PutInto(*pieces[i], *wraps[i]);
    }
}

// Does nothing for a piece that has no slot to go back to.
void ScrollController::SetPieceAsChild(platform::Object& piece) {
    auto* p = piece.GetComponent<Piece>();
    platform::Object* wrap = p ? p->GetParentPieceWrap() : nullptr;
    if (wrap) PutInto(piece, *wrap);
}

void ScrollController::RemoveEmptyPieceWrap() {
    for (platform::Object* wrap : LiveWraps()) {
        if (!HasLiveChild(*wrap)) platform::Destroy(wrap);
    }
}

}  // namespace quill
