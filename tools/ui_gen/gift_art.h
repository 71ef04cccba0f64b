// The gift button's picture: a gift box on its round face, on 48 units (192 px).
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawIconGift(Raster& r);

}  // namespace quill::ui_gen
