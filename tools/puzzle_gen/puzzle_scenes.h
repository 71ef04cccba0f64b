// The puzzle pictures: the rabbit in its poses and wearables in different corners of the garden.
#pragma once

#include "painting.h"

namespace quill::puzzle_gen {

inline constexpr int SceneCount = 8;

// Picture `id` (0 .. SceneCount - 1), `size` pixels square; the same picture every time.
Painting PaintScene(int id, int size);

}  // namespace quill::puzzle_gen
