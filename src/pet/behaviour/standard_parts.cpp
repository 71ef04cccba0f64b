// The fixed order of the pet's commands (and, with them, the order GetCommand searches).
#include "pet/behaviour/standard_parts.h"

#include "pet/behaviour/brain.h"
#include "pet/behaviour/wait_commands.h"
#include "platform/scene/object.h"

namespace quill {
namespace {
template <typename T>
void AddCommand(Brain& brain) {
    brain.AddCommand(brain.GetObject().AddComponent<T>());
}
}  // namespace

void AddStandardParts(Brain& brain) {
    AddCommand<Eat>(brain);
    AddCommand<OpeningWait>(brain);
    AddCommand<PresentEventWait>(brain);
    AddCommand<GameOverWait>(brain);
    AddCommand<Touch>(brain);
    AddCommand<DummyCommand>(brain);
    AddCommand<GardenBuildWait>(brain);
    AddCommand<ReviewRequestWait>(brain);
}

}  // namespace quill
