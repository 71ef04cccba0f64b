// Widget art: round buttons, panels, bars, buttons, fields and gauges.
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawRoundButton(Raster& r);
void DrawRoundButtonRing(Raster& r);
void DrawRoundButtonGlow(Raster& r);
void DrawPanel(Raster& r);
void DrawPanelHeader(Raster& r);
void DrawButton(Raster& r);
void DrawButtonGreen(Raster& r);
void DrawInputField(Raster& r);
void DrawGaugeBar(Raster& r);
void DrawGaugeBarFill(Raster& r);
void DrawClickIcon(Raster& r);

}  // namespace quill::ui_gen
