// The game's local notifications, on the world's notification service.
#include "services/local_push_notification.h"

#include "platform/scene/world.h"
#include "platform/sdk/local_notifications.h"

namespace quill {
namespace {

// Passes the game's reminders to the world's local notification service. The methods that need the
// service look it up afresh; with no live world, or no such service in it, they do nothing.
// Notifications refer to their channel by id, so register the channel before scheduling anything
// on it.
platform::LocalNotifications* Service() {
    platform::World* world = platform::World::Current();
    return world ? world->TryGet<platform::LocalNotifications>() : nullptr;
}

}  // namespace

void LocalPushNotification::RegisterChannel(const std::string& channelId, const std::string& title,
                                            const std::string& description) {
    if (auto* service = Service())
        service->RegisterChannel({channelId, title, description, platform::NotificationImportance::High});
}

platform::Routine LocalPushNotification::RequestAuthorization() {
    auto* service = Service();
    if (!service) co_return;
    // The answer is shared with the service, so nothing here points into it across the waits.
    const auto request = service->RequestPermission();
    double waited = 0.0;
    // Ends at the first of two events: an answer, or 3 s of summed frame time. At 0.5 s per frame
    // the wait gives up after six frames; a request already answered costs no frame at all.
    while (request->status == platform::NotificationPermission::Pending &&
           waited < AuthorizationWaitSeconds) {
        co_await platform::Wait::Frame();
        waited += GetWorld().Time().deltaTime;
    }
}

void LocalPushNotification::StartRequestAuthorization() {
    StartRoutine(RequestAuthorization());
}

void LocalPushNotification::AllClear() {
    if (auto* service = Service()) service->CancelAll();
}

void LocalPushNotification::SetAndroidNotification(const std::string& message, int64_t delaySeconds,
                                                   const std::string& channelId, std::string_view key) {
    auto* service = Service();
    if (!service) return;
    platform::ScheduledNotification n;
    n.key = std::string(key);
    n.text = message;
    n.smallIcon = "notify_small";
    n.largeIcon = "notify_large";
    // World::Current() cannot be null here, because Service() has just found the service through
    // it.
    n.fireUnix = platform::World::Current()->Clock().NowUnixSeconds() + delaySeconds;
    // The one delay serves as both first wait and interval: 86400 means a day from now and then
    // every day after that.
    n.repeatSeconds = delaySeconds;
    n.number = 1;
    n.channelId = channelId;
    service->Schedule(std::move(n));
}

}  // namespace quill
