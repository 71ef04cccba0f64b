// Growth since the last notice.
#include "pet/condition/growth_size_logger.h"

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/scene_type.h"
#include "pet/condition/size.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill {
// Measures growth as the current size minus the size stored at the last notice.
// SaveSizeOnNotifiedTime moves that baseline up to the present size, so growth already announced
// no longer satisfies ShouldDisplayGrowthSize.
float GrowthSizeLogger::sizeOfLastNotifiedTime() {
    return PlayerPrefs::GetFloat(PlayerPrefsKeys::sizeOfLastNotice, 15.0f);
}

void GrowthSizeLogger::sizeOfLastNotifiedTime(float value) {
    PlayerPrefs::SetFloat(PlayerPrefsKeys::sizeOfLastNotice, value);
    PlayerPrefs::Save();
}

float GrowthSizeLogger::GetGrowthSizeFromLastNotice() {
    Size* size = Size::Inst();
    // Without a Size instance the birth size of 15 stands in.
    return (size ? size->CalcSizeNum() : 15.0f) - sizeOfLastNotifiedTime();
}

bool GrowthSizeLogger::ShouldDisplayGrowthSize() {
    platform::Scene* scene = GetWorld().Scenes().ActiveScene();
    if (!scene || scene->Name() != platform::EnumName(SceneType::Garden)) return false;
    Size* size = Size::Inst();
    // Exact comparison works because CalcSizeNum assigns 30.0f itself once the maximum is passed.
    if (!size || size->CalcSizeNum() == 30.0f) return false;
    // At Size's rate this is about 576 seconds of growth.
    return static_cast<double>(GetGrowthSizeFromLastNotice()) >= 0.001;
}

void GrowthSizeLogger::SaveSizeOnNotifiedTime() {
    Size* size = Size::Inst();
    if (size) sizeOfLastNotifiedTime(size->CalcSizeNum());
}

}  // namespace quill
