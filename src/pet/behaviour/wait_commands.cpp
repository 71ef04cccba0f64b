// Fixed-time waits.
#include "pet/behaviour/wait_commands.h"

namespace quill {

platform::Routine TimedWaitCommand::Play() { co_await platform::Wait::Seconds(seconds_); }

}  // namespace quill
