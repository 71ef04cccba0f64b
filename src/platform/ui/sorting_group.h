// SortingGroup: a UI object's draw order among its siblings, apart from its place in the tree.
#pragma once

#include "platform/scene/component.h"

namespace quill::platform {

// Siblings draw (and take hits) in ascending sortingOrder; a sibling without a live group counts as 0 and
// equal orders keep tree order. So a piece lifted off a board can be drawn above every other piece
// without moving it in the tree.
class SortingGroup : public Component {
public:
    int sortingOrder = 0;
};

}  // namespace quill::platform
