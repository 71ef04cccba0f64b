// EffectHolder: shows the heart effect over the rabbit (stroking, the review request).
#pragma once

#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill {

class EffectHolder : public platform::SingletonComponent<EffectHolder> {
public:
    // Removes itself when it has played; nothing else destroys it.
    platform::Template heartEffectTemplate;
    platform::Object* particlePosition = nullptr;
    platform::Object* particle = nullptr;  // the last instance

    void ShowHeart();
};

}  // namespace quill
