// EventStatus: whether the gift event and the three-match game are free, unlocked by an advert, or waiting
// after one, from the stored date-times of their last plays.
#pragma once

#include <cstdint>

#include "platform/enum/enum_names.h"
#include "platform/time/date_time.h"

namespace quill {

class EventStatus {
public:
    enum class Status : int32_t { NormalPlay = 0, AdPlay = 1, Interval = 2 };

    static constexpr int adsGiftIntervalSeconds = 3600;
    static constexpr int adsThreeMatchIntervalSeconds = 0;
    static constexpr double GiftPeriodSeconds = 24.0 * 3600.0;
    static constexpr double ThreeMatchPeriodSeconds = 12.0 * 3600.0;

    // A missing key reads as three days before now.
    static platform::DateTime DateTimeOfLastGiftEvent();
    static void DateTimeOfLastGiftEvent(platform::DateTime value);
    static platform::DateTime DateTimeOfLastAdsGiftEvent();
    static void DateTimeOfLastAdsGiftEvent(platform::DateTime value);
    static platform::DateTime DateTimeOfLastThreeMatchEvent();
    static void DateTimeOfLastThreeMatchEvent(platform::DateTime value);
    static platform::DateTime DateTimeOfLastAdsThreeMatchEvent();
    static void DateTimeOfLastAdsThreeMatchEvent(platform::DateTime value);

    static Status GetGiftEventStatus();
    static Status GetThreeMatchEventStatus();
    // The interval minus the seconds since the last advert, truncated (negative once it has passed).
    static int GetGiftEventAdsIntervalSeconds();
    static int GetThreeMatchEventAdsIntervalSeconds();
};

inline constexpr auto EventStatusNames =
    platform::MakeEnumNames<EventStatus::Status>("NormalPlay", "AdPlay", "Interval");
constexpr const auto& NamesOf(EventStatus::Status) {
    return EventStatusNames;
}

}  // namespace quill
