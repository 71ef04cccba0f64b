// Size and GrowthStage: the rabbit's size in centimetres, recomputed from its age, and the model scale.
#pragma once

#include <cstdint>

#include "platform/enum/enum_names.h"
#include "platform/scene/singleton_component.h"

namespace quill {

enum class GrowthStage : int32_t { Baby = 0, Child = 1, Adult = 2 };

// The stage names, which are also the labels' localization keys.
inline constexpr auto GrowthStageNames = platform::MakeEnumNames<GrowthStage>("Baby", "Child", "Adult");
constexpr const auto& NamesOf(GrowthStage) {
    return GrowthStageNames;
}

// Nothing ticks: every query reads the clock and the stored birth time, so growth goes on while the game is
// closed. The model is rescaled only at creation and on each return to the foreground. A birth time ahead of
// the clock counts as an age of 0.
class Size : public platform::SingletonComponent<Size> {
public:
    static constexpr float intervalSeconds = 576.0f;
    static constexpr float addSize = 0.001f;

    float scaleCoefficient = 0.0366f;
    float minSize = 15.0f;
    float maxSize = 30.0f;
    float sizeNum = 15.0f;

    float CalcSizeNum();
    float GetCurrentSizeNum() { return CalcSizeNum(); }
    float GetScaleNum() { return CalcSizeNum() * scaleCoefficient; }
    // How far the rabbit has grown, 0 at birth size to 1 full grown.
    float GetGrowthRatio();
    // Rescales the model and hands the growth ratio to its proportions (a NodeProportions on the same
    // object), since a baby is not just a small adult.
    void ReflectScale();
    GrowthStage GetCurrentGrowthStage();

protected:
    void OnSingletonCreate() override { ReflectScale(); }
    void OnForeground() override { ReflectScale(); }
};

}  // namespace quill
