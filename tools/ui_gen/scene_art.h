// Scene art: the loading spinner, the three layers of the three-match sky, and the progression buttons' icons.
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawSpinner(Raster& r);
// Drawn small (a quarter of the screen's size) and stretched: smooth gradients and soft shapes only.
void DrawSkyDaytime(Raster& r);
void DrawSkyTwilight(Raster& r);
void DrawSkyNight(Raster& r);
// The level-up button: a heart with a rising arrow. The garden level button: a flower bed by a little tree.
void DrawIconLevelUp(Raster& r);
void DrawIconGarden(Raster& r);

}  // namespace quill::ui_gen
