// When the reminders come and what they say.
#include "services/local_push_notification_setting.h"

#include "foundation/list_extension.h"
#include "foundation/my_localized_table.h"
#include "pet/condition/name.h"
#include "platform/scene/world.h"
#include "services/local_push_notification.h"

namespace quill {
namespace {

// Works out when the reminders fire and what they say, and hands them to LocalPushNotification.
// SettingPush registers the channel, clears what was scheduled and builds the schedule again, so
// repeated runs replace the reminders instead of piling them up. SetNotificationSchedule clears
// nothing itself, so call it after AllClear. Days are counted from the date at the moment of the
// call.
LocalizedStringTable NotificationTable() {
    if (MyLocalizedTable* tables = MyLocalizedTable::TryInst()) return tables->myNotificationTable;
    return LocalizedStringTable{"notification"};
}

}  // namespace

platform::DateTime LocalPushNotificationSetting::GetNoticeTiming(int numberOfAddDays) {
    const platform::DateTime today = platform::DateTime::Now(platform::World::Current()->Clock()).Date();
    // The time of day is added to midnight as 20 * 3600 + 13 * 60 = 72780 seconds. On 30 January,
    // 3 days ahead gives 2 February at 20:13.
    return today.AddDays(numberOfAddDays).AddSeconds(NoticeHour * 3600 + NoticeMinute * 60);
}

int64_t LocalPushNotificationSetting::SecondsUntilNoticeTiming(int numberOfAddDays) {
    const platform::DeviceClock& clock = platform::World::Current()->Clock();
    // Converted so that both sides of the subtraction are in UTC. At 21:00 with one day added, the
    // delay is 23 h 13 min, or 83580 seconds, if no clock change falls between.
    const platform::DateTime fire = GetNoticeTiming(numberOfAddDays).ToUniversalTime(clock);
    // Whole seconds, the fraction dropped; the delay is positive, so truncation is the floor.
    return static_cast<int64_t>(fire - platform::DateTime::UtcNow(clock));
}

std::vector<std::string> LocalPushNotificationSetting::CreateMessageKeys() {
    return {"NoticeA", "NoticeB", "NoticeC", "NoticeD"};
}

void LocalPushNotificationSetting::SettingPush() {
    LocalPushNotification* push = LocalPushNotification::TryInst();
    if (!push) return;
    push->RegisterChannel(androidChannelId, "Quillmere", "定期通知");
    LocalPushNotification::AllClear();
    SetNotificationSchedule();
}

void LocalPushNotificationSetting::SetNotificationSchedule() {
    LocalPushNotification* push = LocalPushNotification::TryInst();
    if (!push) return;
    const std::vector<std::string> pool = CreateMessageKeys();
    // Set before the texts are looked up below, so a message that uses the variable gets the
    // current name.
    MyLocalizedTable::SetGlobalVariable("name", Name::GetName());
    const LocalizedStringTable table = NotificationTable();
    auto send = [&](int days, const std::string& key) {
        push->SetAndroidNotification(table.GetLocalizedString(key), SecondsUntilNoticeTiming(days),
                                     androidChannelId, key);
    };
    // Each day draws from the full pool on its own, so the same message can come up on more than
    // one day.
    for (int days : PoolDays) send(days, ListExtension::GetAtRandom(pool));
    send(LoopDay, "NoticeLoop");
}

}  // namespace quill
