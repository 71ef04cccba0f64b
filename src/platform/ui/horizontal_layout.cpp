// Row layout of child rects.
#include "platform/ui/horizontal_layout.h"

#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_node.h"

namespace quill::platform {

// Lays out a row in two passes: the first measures the active children against the object's
// current rect, the second pins each to the top-left corner at its measured size. Between them the
// object's own width may be refitted to the total. The world-wide pass runs this for each enabled
// layout, in reverse of the order they are found.
void HorizontalLayout::Apply() {
    std::optional<UiNode> node = UiNodeOf(GetObject());
    if (!node) return;
    UiRect rect = node->geometry.rect;
    std::vector<RectTransform*> children;
    std::vector<glm::vec2> sizes;
    float total = 0.0f;
    for (const auto& child : GetObject().Children()) {
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        children.push_back(rt);
        sizes.push_back(rt->RectIn(rect).Size());
        total += sizes.back().x;
    }
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);

    RectTransform* own = GetObject().GetComponent<RectTransform>();
    if (fitWidthToChildren && own) {
        float width = padding.left + total + padding.right;
        // Adding the difference works for stretched anchors too: a width of 200 that must be 260
        // adds 60 to sizeDelta.
        own->sizeDelta.x += width - rect.Size().x;
        // The local origin is the pivot, so width 260 with pivot 0.5 spans -130 to 130.
        rect.min.x = -width * own->pivot.x;
        rect.max.x = width * (1.0f - own->pivot.x);
    }

    UiRect inner{{rect.min.x + padding.left, rect.min.y + padding.bottom},
                 {rect.max.x - padding.right, rect.max.y - padding.top}};
    // The enum is a 3 by 3 grid in row order: MiddleRight is 5, so column 2 and row 1.
    int column = static_cast<int>(childAlignment) % 3, row = static_cast<int>(childAlignment) / 3;
    // Column 0, 1 or 2 takes none, half or all of the free width, which is negative when the row
    // is too wide.
    float x = inner.min.x + (inner.Size().x - total) * 0.5f * static_cast<float>(column);
    glm::vec2 anchor(rect.min.x, rect.max.y);  // top-left
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* rt = children[i];
        glm::vec2 size = sizes[i];
        float y = row == 0 ? inner.max.y - size.y : row == 1 ? inner.Center().y - size.y * 0.5f : inner.min.y;
        glm::vec2 min(x, y);
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f, 1.0f);
        rt->sizeDelta = size;
        rt->anchoredPosition = min + size * rt->pivot - anchor;
        x += size.x + spacing;
    }
}

void ApplyUiLayouts(World& world) {
    std::vector<HorizontalLayout*> layouts = world.Scenes().FindComponents<HorizontalLayout>();
    for (auto it = layouts.rbegin(); it != layouts.rend(); ++it) {
        if ((*it)->IsActiveAndEnabled()) (*it)->Apply();
    }
}

}  // namespace quill::platform
