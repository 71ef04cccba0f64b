// The gift button's pictures on 48 units (192 px): the gift box on its round face, and the clock and
// video badges that say the next gift waits or comes with an advert.
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawIconGift(Raster& r);
void DrawIconClock(Raster& r);
void DrawIconAd(Raster& r);

}  // namespace quill::ui_gen
