// Growth from age, in single precision.
#include "pet/condition/size.h"

#include <algorithm>

#include "pet/condition/birth.h"
#include "platform/anim/node_proportions.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace quill {

float Size::CalcSizeNum() {
    sizeNum = minSize;
    // Elapsed seconds since birth, as a float; continuous growth, no rounding to whole steps. A clock set
    // back before the birth counts as just born: a size below the birth size scales the model through zero.
    const float elapsed = static_cast<float>(std::max<int64_t>(0, Birth::GetElapsedSecondsFromBirth()));
    float size = sizeNum + (elapsed / intervalSeconds) * addSize;
    // Full grown at 30 cm.
    if (size > maxSize) size = 30.0f;
    sizeNum = size;
    return size;
}

void Size::ReflectScale() {
    // Checked here, at start-up and on each return, rather than on every query. The stored time is kept:
    // the clock may be the one that is wrong.
    if (const int64_t ahead = -Birth::GetElapsedSecondsFromBirth(); ahead > 0) {
        platform::log::Warn("The time of birth is {} s ahead of the clock; the rabbit counts as newborn",
                            ahead);
    }
    const float s = CalcSizeNum() * scaleCoefficient;
    GetTransform().SetLocalScale({s, s, s});
    if (auto* proportions = GetObject().GetComponent<platform::NodeProportions>())
        proportions->SetBlend(GetGrowthRatio());
}

float Size::GetGrowthRatio() {
    return std::clamp((CalcSizeNum() - minSize) / (maxSize - minSize), 0.0f, 1.0f);
}

GrowthStage Size::GetCurrentGrowthStage() {
    const float size = CalcSizeNum();
    if (size < 17.0f) return GrowthStage::Baby;
    if (size < 25.0f) return GrowthStage::Child;
    return GrowthStage::Adult;
}

}  // namespace quill
