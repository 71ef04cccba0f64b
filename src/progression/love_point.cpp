// The love point balance in the store.
#include "progression/love_point.h"

#include <algorithm>
#include <limits>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"

namespace quill {

void LovePoint::OnSingletonCreate() {
    // Only the save subscriber keeps the stored balance at 0 or more; an edited or damaged store may not.
    lovePointNum = SubscribeValue<int>(std::max(PlayerPrefs::GetInt(PlayerPrefsKeys::lovePoint, 0), 0));
    lovePointNum.AddUnownedSubscriber(&LovePoint::SaveLovePointNum);
}

void LovePoint::IncreaseLovePointNum(int amount) {
    const int64_t sum = static_cast<int64_t>(GetLovePointNum()) + amount;
    lovePointNum.SetValue(static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void LovePoint::DecreaseLovePointNum(int value) {
    const int64_t rest = static_cast<int64_t>(GetLovePointNum()) - value;
    lovePointNum.SetValue(static_cast<int>(std::clamp<int64_t>(rest, 0, std::numeric_limits<int>::max())));
}

void LovePoint::SaveLovePointNum(int value) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::lovePoint, std::max(value, 0));
    PlayerPrefs::Save();
}

}  // namespace quill
