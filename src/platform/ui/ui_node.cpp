// The UI tree walk: canvases in sorting order, objects in tree order, groups and clips carried down.
#include "platform/ui/ui_node.h"

#include <algorithm>

#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/panel_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/sorting_group.h"

namespace quill::platform {

namespace {

bool Live(const Component* c) {
    return c && c->IsActiveAndEnabled();
}

// Three cases clip: an active RectMask, an active ScrollView that has no viewport or is its own,
// and the viewport of an active ScrollView on the direct parent. A viewport nested deeper needs
// its own RectMask.
bool ClipsChildren(const Object& object) {
    if (Live(object.GetComponent<RectMask>())) return true;
    const ScrollView* own = object.GetComponent<ScrollView>();
    if (Live(own) && (!own->viewport || own->viewport == &object)) return true;
    const ScrollView* parent = object.Parent() ? object.Parent()->GetComponent<ScrollView>() : nullptr;
    return Live(parent) && parent->viewport == &object;
}

void Decorate(UiNode& node) {
    const PanelGroup* group = node.object->GetComponent<PanelGroup>();
    if (Live(group)) {
        node.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        node.interactable = node.interactable && group->interactable;
        node.blocksPointer = node.blocksPointer && group->blocksPointer;
    }
    node.childClip =
        ClipsChildren(*node.object) ? Intersect(node.clip, node.geometry.WindowBounds()) : node.clip;
}

// A disabled canvas above counts as well, so switching off an outer canvas does not turn a nested
// one into a root.
bool UnderAnotherCanvas(const Object& object) {
    for (const Object* o = object.Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>()) return true;
    }
    return false;
}

int SortingOrderOf(const Object& object) {
    const SortingGroup* group = object.GetComponent<SortingGroup>();
    return Live(group) ? group->sortingOrder : 0;
}

// Adds the parent before its children, which makes the order of `out` the drawing order that hit
// testing reads backwards.
void Walk(const UiNode& node, std::vector<UiNode>& out) {
    out.push_back(node);
    // Index, not reference: the vector grows while children are visited.
    size_t self = out.size() - 1;
    const auto& children = node.object->Children();
    // Without a non-zero order the children are already in sequence, so the common case needs no
    // extra list or sort.
    const bool sorted = std::any_of(children.begin(), children.end(),
                                    [](const auto& child) { return SortingOrderOf(*child) != 0; });
    if (!sorted) {
        for (const auto& child : children) {
            if (!child->ActiveSelf() || child->IsDestroyed()) continue;
            // ForChild returns a finished copy before Walk grows the vector, so out[self] is not
            // used after a reallocation.
            Walk(UiNode::ForChild(out[self], *child), out);
        }
        return;
    }
    std::vector<Object*> order;
    order.reserve(children.size());
    for (const auto& child : children) {
        if (child->ActiveSelf() && !child->IsDestroyed()) order.push_back(child.get());
    }
    // Stable, so equal orders keep tree order: children with 0, -1, 0, 2 are visited as second,
    // first, third, fourth. Each child's whole subtree moves with it.
    std::stable_sort(order.begin(), order.end(),
                     [](Object* a, Object* b) { return SortingOrderOf(*a) < SortingOrderOf(*b); });
    for (Object* child : order) Walk(UiNode::ForChild(out[self], *child), out);
}

}  // namespace

UiRect Intersect(const UiRect& a, const UiRect& b) {
    UiRect r{glm::max(a.min, b.min), glm::min(a.max, b.max)};
    // Rectangles that do not overlap give an empty result instead of an inverted one: 0..10 and
    // 20..30 first give min 20, max 10, and max is then raised to 20.
    r.max = glm::max(r.max, r.min);
    return r;
}

UiNode UiNode::ForCanvas(Canvas& canvas) {
    UiNode node;
    node.object = &canvas.GetObject();
    node.canvas = &canvas;
    node.geometry = UiGeometry::ForCanvas(canvas.WindowSize(), canvas.ScaleFactor());
    Decorate(node);
    return node;
}

UiNode UiNode::ForChild(const UiNode& parent, Object& child) {
    UiNode node;
    node.object = &child;
    node.canvas = parent.canvas;
    node.geometry = UiGeometry::ForChild(parent.geometry, child);
    node.alpha = parent.alpha;
    node.interactable = parent.interactable;
    node.blocksPointer = parent.blocksPointer;
    // The parent's childClip, not its clip, is what applies here. All inherited values must be in
    // place before Decorate narrows them.
    node.clip = parent.childClip;
    Decorate(node);
    return node;
}

// Nested canvases are left out because Walk reaches them as ordinary objects of the outer tree,
// where their nodes keep the root as `canvas`.
std::vector<Canvas*> RootCanvases(World& world) {
    std::vector<Canvas*> roots;
    for (Canvas* c : world.Scenes().FindComponents<Canvas>()) {
        if (c->IsActiveAndEnabled() && !UnderAnotherCanvas(c->GetObject())) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<UiNode> CollectUiNodes(World& world) {
    std::vector<UiNode> nodes;
    for (Canvas* canvas : RootCanvases(world)) Walk(UiNode::ForCanvas(*canvas), nodes);
    return nodes;
}

// Repeats the inheritance of Walk along a single path, so one object's node is found without
// visiting the rest of the tree.
std::optional<UiNode> UiNodeOf(const Object& object) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return std::nullopt;
    std::vector<Object*> path;  // from the object up to the root canvas's object
    Object* root = nullptr;
    for (Object* o = const_cast<Object*>(&object); o; o = o->Parent()) {
        path.push_back(o);
        // Keeps climbing after a match, so `root` ends as the outermost canvas.
        if (o->GetComponent<Canvas>()) root = o;
    }
    if (!root) return std::nullopt;
    Canvas* canvas = root->GetComponent<Canvas>();
    if (!canvas->IsActiveAndEnabled()) return std::nullopt;
    while (path.back() != root) path.pop_back();
    // Drops the root too, since ForCanvas makes its node. If the object is the root itself, the
    // path is now empty and that node is the answer.
    path.pop_back();
    UiNode node = UiNode::ForCanvas(*canvas);
    // The path runs upwards, so it is read in reverse to build each parent before its child.
    for (auto it = path.rbegin(); it != path.rend(); ++it) node = UiNode::ForChild(node, **it);
    return node;
}

}  // namespace quill::platform
