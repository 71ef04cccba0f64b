// Collection art: the garden's collection and music buttons and the question balloon of a locked item.
#pragma once

#include "raster.h"

namespace quill::ui_gen {

void DrawIconCollection(Raster& r);
void DrawIconMusic(Raster& r);
void DrawQuestionBalloon(Raster& r);

}  // namespace quill::ui_gen
