// CareEvents: feeding and stroking, as they begin and end, for the features that react to the player's care
// without touching the commands (a world system: world.Get<CareEvents>()).
#pragma once

#include "platform/scene/multicast.h"

namespace quill {

// How a meal or a stroke ended.
struct CareResult {
    // Played to its end; false when it was stopped (a scene change, a disabled Brain) or ended early (a
    // meal whose food spot could not be reached, a full rabbit).
    bool completed = false;
    // Stomach points eaten (a meal) or feeling points gained (a stroke), and the love points paid for them.
    int gained = 0;
    int lovePoints = 0;
};

struct CareEvents {
    // Begun: the command has started to play. Ended: always follows Begun, also when the command was
    // stopped at a wait (it is called from the command's guard then, after everything was put back).
    platform::Multicast<> FeedingBegun;
    platform::Multicast<const CareResult&> FeedingEnded;
    platform::Multicast<> StrokingBegun;
    platform::Multicast<const CareResult&> StrokingEnded;
};

}  // namespace quill
