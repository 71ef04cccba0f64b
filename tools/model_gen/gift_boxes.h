// The gift event's three boxes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model_gen/asset.h"

namespace quill::model_gen {

// By file name, left, centre and right: each a root node "GiftBox" standing on the origin, about 11 cm on a
// side with its bow, its front toward +z; a lidded box crossed by a ribbon, in its own colours.
std::vector<std::pair<std::string, Asset>> BuildGiftBoxes();

}  // namespace quill::model_gen
