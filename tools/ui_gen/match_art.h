// Three-match art: the five pieces (each its own shape as well as colour) with their matched faces, the
// tile, the board frame, the three skies, the finish ribbon, the reward box and the two-hearts badge.
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawPieceBlue(Raster& r);
void DrawPieceBlueMatched(Raster& r);
void DrawPiecePink(Raster& r);
void DrawPiecePinkMatched(Raster& r);
void DrawPieceWhite(Raster& r);
void DrawPieceWhiteMatched(Raster& r);
void DrawPieceYellow(Raster& r);
void DrawPieceYellowMatched(Raster& r);
void DrawPieceRed(Raster& r);
void DrawPieceRedMatched(Raster& r);
void DrawMatchTile(Raster& r);
void DrawMatchBoardFrame(Raster& r);
void DrawFinishRibbon(Raster& r);
void DrawRewardBox(Raster& r);
void DrawHeartsGift(Raster& r);
void DrawIconThreeMatch(Raster& r);

}  // namespace quill::ui_gen
