// When the reminders come and what they say.
#include "services/local_push_notification_setting.h"

#include "foundation/list_extension.h"
#include "foundation/my_localized_table.h"
#include "pet/condition/name.h"
#include "platform/scene/world.h"
#include "services/local_push_notification.h"

namespace quill {
namespace {

constexpr int64_t SecondsPerDay = 86'400;

int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The local wall-clock seconds (since 1970-01-01 local) of the reminder `days` days from now.
int64_t NoticeLocalSeconds(const platform::DeviceClock& clock, int days) {
    const int64_t now = clock.NowUnixSeconds();
    const int64_t localNow = now + clock.UtcOffsetAt(now);
    const int64_t today = FloorDiv(localNow, SecondsPerDay);
    return (today + days) * SecondsPerDay + LocalPushNotificationSetting::NoticeHour * 3600 +
           LocalPushNotificationSetting::NoticeMinute * 60;
}

LocalizedStringTable NotificationTable() {
    if (MyLocalizedTable* tables = MyLocalizedTable::TryInst()) return tables->myNotificationTable;
    return LocalizedStringTable{"notification"};
}

}  // namespace

platform::DateTime LocalPushNotificationSetting::GetNoticeTiming(int numberOfAddDays) {
    const int64_t local = NoticeLocalSeconds(platform::World::Current()->Clock(), numberOfAddDays);
    return platform::DateTime(platform::DateTime::UnixEpochTicks + local * platform::DateTime::TicksPerSecond,
                              platform::DateTimeKind::Local);
}

int64_t LocalPushNotificationSetting::SecondsUntilNoticeTiming(int numberOfAddDays) {
    const platform::DeviceClock& clock = platform::World::Current()->Clock();
    const int64_t local = NoticeLocalSeconds(clock, numberOfAddDays);
    const int64_t fireUnix = local - clock.UtcOffsetForLocal(local);
    const int64_t nanosUntil = fireUnix * 1'000'000'000 - clock.NowUnixNanos();
    return FloorDiv(nanosUntil, 1'000'000'000);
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
    MyLocalizedTable::SetGlobalVariable("name", Name::GetName());
    const LocalizedStringTable table = NotificationTable();
    auto send = [&](int days, const std::string& key) {
        push->SetAndroidNotification(table.GetLocalizedString(key), SecondsUntilNoticeTiming(days),
                                     androidChannelId, key);
    };
    for (int days : PoolDays) send(days, ListExtension::GetAtRandom(pool));
    send(LoopDay, "NoticeLoop");
}

}  // namespace quill
