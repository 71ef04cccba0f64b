// The fixed order of the pet's commands (the order GetCommand searches) and acts (the shuffle's tie-break).
#include "pet/behaviour/standard_parts.h"

#include "pet/behaviour/brain.h"
#include "pet/behaviour/care_commands.h"
#include "pet/behaviour/gaze_acts.h"
#include "pet/behaviour/move.h"
#include "pet/behaviour/sequential_acts.h"
#include "pet/behaviour/wait_commands.h"
#include "platform/scene/object.h"

namespace quill {
namespace {
// Fills the Brain with its commands and acts by creating each one as a component on the Brain's
// own object and passing the result on. List position carries meaning, so reordering the calls
// changes behaviour.
template <typename T>
void AddCommand(Brain& brain) {
    brain.AddCommand(brain.GetObject().AddComponent<T>());
}
template <typename T>
void AddAct(Brain& brain) {
    brain.AddAct(brain.GetObject().AddComponent<T>());
}
}  // namespace

void AddStandardParts(Brain& brain) {
    // Commands added earlier come first in the search, so Eat is found ahead of Touch when both
    // would match.
    AddCommand<Eat>(brain);
    AddCommand<OpeningWait>(brain);
    AddCommand<PresentEventWait>(brain);
    AddCommand<GameOverWait>(brain);
    AddCommand<Touch>(brain);
    AddCommand<DummyCommand>(brain);
    AddCommand<GardenBuildWait>(brain);
    AddCommand<ReviewRequestWait>(brain);

    // Acts that tie in the shuffle are separated by their place here.
    AddAct<StandingGaze>(brain);
    AddAct<SittingGaze>(brain);
    AddAct<StandHind>(brain);
    AddAct<SittingScratching>(brain);
    AddAct<Sitting>(brain);
    AddAct<Stand>(brain);
    AddAct<Lying>(brain);
    AddAct<StandAlert>(brain);
    AddAct<LyingCleaning>(brain);
    AddAct<Move>(brain);
}

}  // namespace quill
