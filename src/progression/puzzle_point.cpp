// Storing piece points and announcing them.
#include "progression/puzzle_point.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "progression/item_manager.h"

namespace quill {

void ProvidePuzzlePoint(int amount) {
    const int64_t sum = PlayerPrefs::GetInt64(PlayerPrefsKeys::myPiecePoint, 0) + amount;
    // Stored as a 32-bit integer: a sum past its range stays at the edge rather than wrapping.
    PlayerPrefs::SetInt(PlayerPrefsKeys::myPiecePoint,
                        std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    PlayerPrefs::Save();
    if (ItemManager* items = ItemManager::TryInst()) items->PuzzlePointProvidedHandler.Invoke(amount);
}

}  // namespace quill
