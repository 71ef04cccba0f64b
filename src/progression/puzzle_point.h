// ProvidePuzzlePoint: how every reward hands out puzzle piece points.
#pragma once

namespace quill {

// Adds `amount` to the stored piece points (uncapped; the puzzle caps what it reads) and flushes at once,
// then raises ItemManager::PuzzlePointProvidedHandler so the puzzle button can show them arriving.
void ProvidePuzzlePoint(int amount);

}  // namespace quill
