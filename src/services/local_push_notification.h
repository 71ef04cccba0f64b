// LocalPushNotification: the game's door to the device's local notifications (channel, permission, send,
// cancel).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/routine/routine.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class LocalPushNotification : public platform::SingletonComponent<LocalPushNotification> {
public:
    static constexpr double AuthorizationWaitSeconds = 3.0;

    // Registers (or updates) the channel, with high importance.
    void RegisterChannel(const std::string& channelId, const std::string& title,
                         const std::string& description);
    // Asks for permission, then waits frame by frame while the answer is pending, 3 s of game time at most.
    // The answer is not used: a refusal only means the device will not show the reminders.
    platform::Routine RequestAuthorization();
    // Starts RequestAuthorization on this component, for callers that do not wait for it.
    void StartRequestAuthorization();
    // Cancels every scheduled notification and removes every one already shown.
    static void AllClear();
    // One reminder `delaySeconds` from now, repeating at that interval. `key` names the message in listings.
    void SetAndroidNotification(const std::string& message, int64_t delaySeconds,
                                const std::string& channelId, std::string_view key = {});
};

}  // namespace quill
