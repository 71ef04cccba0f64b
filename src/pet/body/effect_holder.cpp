// The heart effect's instances.
#include "pet/body/effect_holder.h"

#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace quill {

// Spawns a new heart on each call, parented to particlePosition when set and otherwise to this
// object.
void EffectHolder::ShowHeart() {
    platform::Object* parent = particlePosition ? particlePosition : &GetObject();
    particle = GetObject().Manager().Instantiate(heartEffectTemplate, parent);
}

}  // namespace quill
