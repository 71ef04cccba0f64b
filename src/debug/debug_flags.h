// DebugFlags: switches of the debug panel that game rules consult; all off in a player's game. They belong to
// the live world, so a test's world starts with them off.
#pragma once

namespace quill {

struct DebugFlags {
    // Debug mode: time passes faster for dust, and the rabbit eats even when full.
    static bool IsDebugMode();
    static bool RabbitEatsWhenFull() { return IsDebugMode(); }
    static void SetDebugMode(bool on);
};

}  // namespace quill
