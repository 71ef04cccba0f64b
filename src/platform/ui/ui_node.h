// UiNode: one active object of a UI tree with its geometry, panel-group state and clip, and the walk
// over the canvases in draw order that hit testing, drawing and automation share.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace quill::platform {

class Canvas;
class Object;
class World;

struct UiNode {
    static constexpr float NoClip = 1e9f;

    Object* object = nullptr;
    Canvas* canvas = nullptr;  // the root canvas of the tree
    UiGeometry geometry;
    float alpha = 1.0f;  // every panel group from the canvas down to here, this one included
    bool interactable = true;
    bool blocksPointer = true;
    UiRect clip{glm::vec2(-NoClip), glm::vec2(NoClip)};       // window pixels this node draws and hits in
    UiRect childClip{glm::vec2(-NoClip), glm::vec2(NoClip)};  // what its children get (masks narrow it)

    static UiNode ForCanvas(Canvas& canvas);
    static UiNode ForChild(const UiNode& parent, Object& child);
};

// The canvases that root a UI tree (active, enabled, not under another canvas), in draw order.
std::vector<Canvas*> RootCanvases(World& world);
// Every active object of every root canvas's tree, canvases in draw order, each tree parent first and
// children in order: the order things are drawn, so the last node is the top-most.
std::vector<UiNode> CollectUiNodes(World& world);
// One object's node; nullopt when it is inactive or not under an active root canvas.
std::optional<UiNode> UiNodeOf(const Object& object);

UiRect Intersect(const UiRect& a, const UiRect& b);

}  // namespace quill::platform
