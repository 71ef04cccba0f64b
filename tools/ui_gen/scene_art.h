// Scene art: the loading spinner and the three layers of the three-match sky.
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawSpinner(Raster& r);
// Drawn small (a quarter of the screen's size) and stretched: smooth gradients and soft shapes only.
void DrawSkyDaytime(Raster& r);
void DrawSkyTwilight(Raster& r);
void DrawSkyNight(Raster& r);

}  // namespace quill::ui_gen
