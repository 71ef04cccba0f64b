// Growth from age, in single precision.
#include "pet/condition/size.h"

#include "pet/condition/birth.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace quill {

float Size::CalcSizeNum() {
    sizeNum = minSize;
    // Elapsed seconds since birth, as a float; continuous growth, no rounding to whole steps.
    const float elapsed = static_cast<float>(Birth::GetElapsedSecondsFromBirth());
    float size = sizeNum + (elapsed / intervalSeconds) * addSize;
    // Full grown at 30 cm.
    if (size > maxSize) size = 30.0f;
    sizeNum = size;
    return size;
}

void Size::ReflectScale() {
    const float s = CalcSizeNum() * scaleCoefficient;
    GetTransform().SetLocalScale({s, s, s});
}

GrowthStage Size::GetCurrentGrowthStage() {
    const float size = CalcSizeNum();
    if (size < 17.0f) return GrowthStage::Baby;
    if (size < 25.0f) return GrowthStage::Child;
    return GrowthStage::Adult;
}

}  // namespace quill
