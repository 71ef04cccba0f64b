// Keeping the app-wide object across scene loads.
#include "foundation/non_destroyed_objects.h"

#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace quill {

void NonDestroyedObjects::OnFirstRun() {
    GetObject().Manager().MarkSurviving(GetObject());
}

}  // namespace quill
