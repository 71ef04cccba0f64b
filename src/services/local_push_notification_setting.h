// LocalPushNotificationSetting: the five evening reminders after the latest visit, rebuilt on every start and
// focus change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/singleton_component.h"
#include "platform/time/date_time.h"

namespace quill {

class LocalPushNotificationSetting : public platform::SingletonComponent<LocalPushNotificationSetting> {
public:
    static constexpr int NoticeHour = 20;
    static constexpr int NoticeMinute = 13;
    // The days after today that get a reminder from the pool; the last one gets "NoticeLoop".
    static constexpr int PoolDays[] = {1, 3, 5, 10};
    static constexpr int LoopDay = 15;

    std::string androidChannelId = "channelId";

    // Registers the channel, cancels everything and schedules the five reminders anew.
    void SettingPush();
    // The local date `numberOfAddDays` days from now, at 20:13:00 local time.
    static platform::DateTime GetNoticeTiming(int numberOfAddDays);
    // Whole seconds from now to GetNoticeTiming(numberOfAddDays) (the fraction dropped). Counted between the
    // two instants, so a change to or from summer time in between still gives 20:13 on the clock.
    static int64_t SecondsUntilNoticeTiming(int numberOfAddDays);
    static std::vector<std::string> CreateMessageKeys();
    void SetNotificationSchedule();

protected:
    void OnFirstRun() override { SettingPush(); }
    void OnFocusGained() override { SettingPush(); }
    void OnFocusLost() override { SettingPush(); }
};

}  // namespace quill
