// Swapping the carrot's model.
#include "pet/condition/food.h"

#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace quill {

void Food::OnFirstRun() {
    currentVolume = GetObject().Manager().Instantiate(carrotBigTemplate, &GetObject());
}

void Food::SelectCarrotVolume(Volume volume) {
    const platform::Template* next = volume == Volume::middle  ? &carrotMiddleTemplate
                                     : volume == Volume::small ? &carrotSmallTemplate
                                                               : nullptr;
    if (!next) return;
    if (currentVolume) platform::Destroy(currentVolume);
    currentVolume = GetObject().Manager().Instantiate(*next, &GetObject());
}

}  // namespace quill
