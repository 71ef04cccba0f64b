// NonDestroyedObjects: marks its object (and everything under it) as surviving scene loads.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

class NonDestroyedObjects : public platform::SingletonComponent<NonDestroyedObjects> {
protected:
    // A copy in a reloaded scene removes itself at creation, so it never gets here.
    void OnFirstRun() override;
};

}  // namespace quill
