// The gift button's pictures: the gift box on its round face (48 units, 192 px), and the clock and video
// badges (24 units, 96 px) that say the next gift waits or comes with an advert.
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawIconGift(Raster& r);
void DrawIconClock(Raster& r);
void DrawIconAd(Raster& r);

}  // namespace quill::ui_gen
