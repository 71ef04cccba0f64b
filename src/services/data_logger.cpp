// The analytics start-up and the daily app-open event.
#include "services/data_logger.h"

#include <fmt/format.h>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "pet/condition/birth.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/sdk/analytics.h"
#include "services/event_log.h"

namespace quill {

// Asks the analytics SDK to check its dependencies when the singleton is created, and logs one
// app-open event per calendar day once that check has succeeded. The two halves meet only in the
// shared ready_ flag: the SDK's answer sets it, and the routine started on the first run polls it
// each frame. With no analytics service, or with dependencies unavailable, the flag stays false
// and the routine keeps waiting, so neither the event nor the date is written.
void DataLogger::OnSingletonCreate() {
    auto* analytics = GetWorld().TryGet<platform::Analytics>();
    if (!analytics) return;
    // The answer holds only what it shares with this component and the SDK, never the component itself.
    analytics->CheckAndFixDependencies(
        [ready = ready_, analytics](platform::AnalyticsDependencyStatus status) {
            if (status != platform::AnalyticsDependencyStatus::Available) {
                platform::log::Error("Analytics: dependencies not available ({})", static_cast<int>(status));
                return;
            }
            analytics->CrashLog("Opened app.");
            ready->store(true);
        });
}

void DataLogger::OnFirstRun() {
    StartRoutine(LogAppOpenWhenReady());
}

platform::Routine DataLogger::LogAppOpenWhenReady() {
    while (!ready_->load()) co_await platform::Wait::Frame();
    platform::DeviceClock& clock = GetWorld().Clock();
    const platform::DateTime today = platform::DateTime::Now(clock).Date();
    const platform::DateTime last =
        PlayerPrefsUtils::LoadDateTime(PlayerPrefsKeys::lastAppOpenDate, platform::DateTime::MinValue());
    // Compares dates, not elapsed time: opens at 23:50 and 00:10 log two events, while 00:10 and
    // 23:50 of the same day log one. With no saved date the default is MinValue, which differs
    // from today, so the first open is logged.
    if (last.Date().Ticks() == today.Ticks()) co_return;
    PlayerPrefsUtils::SaveDateTime(PlayerPrefsKeys::lastAppOpenDate, today);
    // Without a stored name the parameter is still sent, with the text "null" as its value.
    const std::string name = PlayerPrefs::HasKey(PlayerPrefsKeys::name)
                                 ? PlayerPrefs::GetString(PlayerPrefsKeys::name, "")
                                 : "null";
    EventLog::Analytics(platform::AnalyticsNames::EventAppOpen,
                        {{std::string(platform::AnalyticsNames::ParameterLevelName), name},
                         {std::string(platform::AnalyticsNames::ParameterNumberOfNights),
                          fmt::format("{}", Birth::GetElapsedNumberOfDaysFromBirth())}});
}

}  // namespace quill
