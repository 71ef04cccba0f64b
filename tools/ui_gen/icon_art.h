// Icon art: action icons, small symbol icons, the tap sparkle, the heart effect and the gift badges.
#pragma once

#include <glm/vec2.hpp>

#include "raster.h"

namespace quill::ui_gen {

void DrawIconCarrot(Raster& r);
void DrawIconHandHeart(Raster& r);
void DrawIconBroom(Raster& r);
void DrawIconBack(Raster& r);
void DrawIconFinger(Raster& r);
void DrawHeartIcon(Raster& r);
void DrawStarIcon(Raster& r);
void DrawNoteIcon(Raster& r);
void DrawSparkle(Raster& r);
void DrawEffectHeart(Raster& r);
void DrawPieceGift(Raster& r);
void DrawHeartGift(Raster& r);
void DrawThreePiecesGift(Raster& r);
void DrawIconPuzzle(Raster& r);
void DrawPiecePoint(Raster& r);
void DrawClockIcon(Raster& r);
void DrawAdIcon(Raster& r);

// Shared parts: the house heart (tip at `tip`, `size` tall) with its shine, and the round cream badge the
// gifts sit on (64-unit pictures).
void DrawHeart(Raster& r, glm::vec2 tip, float size);
void DrawBadge(Raster& r);

}  // namespace quill::ui_gen
