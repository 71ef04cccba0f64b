// DebugFlags: switches of the debug panel that game rules consult; all off in a player's game.
#pragma once

namespace quill {

struct DebugFlags {
    // Debug mode: time passes faster for dust, and the rabbit eats even when full.
    static bool IsDebugMode() { return debugMode_; }
    static bool RabbitEatsWhenFull() { return debugMode_; }
    static void SetDebugMode(bool on) { debugMode_ = on; }

private:
    static inline bool debugMode_ = false;
};

}  // namespace quill
