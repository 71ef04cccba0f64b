// Item icons: one picture per catalogue key ("Item_<key>"), drawn from a few parametric motifs (bow tie,
// ring, butterfly, bird, note, nature sound, heart) in each item's own colours.
#pragma once

#include <vector>

#include "picture.h"

namespace quill::ui_gen {

// In the catalogue's key order.
std::vector<PictureSpec> ItemIconSpecs();

}  // namespace quill::ui_gen
