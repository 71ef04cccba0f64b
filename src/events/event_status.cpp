// EventStatus: the gating table over the stored date-times.
#include "events/event_status.h"

#include <string>

#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "platform/scene/world.h"

namespace quill {
namespace {

using platform::DateTime;

// Decides from stored date-times whether a play is free, needs an advert or has to wait. Each
// event has two keys, one for its last free play and one for its last advert, and the getters and
// setters only load and save them. StatusOf compares both with the current world clock, and
// IntervalLeft gives the wait for a count-down. Both need a current World, since the clock is
// taken from it.
DateTime Now() {
    return DateTime::Now(platform::World::Current()->Clock());
}

DateTime Load(const char* key) {
    const DateTime now = Now();
    // The three-day default is longer than both periods and both intervals: 72 hours against 24 or
    // 12. A player with no stored play therefore starts with a free one.
    return PlayerPrefsUtils::LoadDateTime(key, now.AddDays(-3.0));
}

// "More than" the period is strict; a clock set back (negative time) counts as within the interval.
EventStatus::Status StatusOf(const char* lastPlayKey, double periodSeconds, const char* lastAdKey,
                             int intervalSeconds) {
    const DateTime now = Now();
    // The free play is tested first, so it wins even while an advert interval is still running.
    if (now - Load(lastPlayKey) > periodSeconds) return EventStatus::Status::NormalPlay;
    const double sinceAd = now - Load(lastAdKey);
    // For the gift, a free play 10 hours ago and an advert 20 minutes ago give 1200 < 3600, so
    // Interval. At exactly 3600 seconds the advert is on offer again.
    if (sinceAd < intervalSeconds) return EventStatus::Status::Interval;
    return EventStatus::Status::AdPlay;
}

int IntervalLeft(const char* lastAdKey, int intervalSeconds) {
    // The cast drops the fraction: an advert 1200.4 seconds ago leaves 2399.6, returned as 2399.
    return static_cast<int>(static_cast<double>(intervalSeconds) - (Now() - Load(lastAdKey)));
}

}  // namespace

DateTime EventStatus::DateTimeOfLastGiftEvent() {
    return Load(PlayerPrefsKeys::dateTimeOfLastGiftEvent);
}
void EventStatus::DateTimeOfLastGiftEvent(DateTime value) {
    PlayerPrefsUtils::SaveDateTime(PlayerPrefsKeys::dateTimeOfLastGiftEvent, value);
}
DateTime EventStatus::DateTimeOfLastAdsGiftEvent() {
    return Load(PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent);
}
void EventStatus::DateTimeOfLastAdsGiftEvent(DateTime value) {
    PlayerPrefsUtils::SaveDateTime(PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent, value);
}
DateTime EventStatus::DateTimeOfLastThreeMatchEvent() {
    return Load(PlayerPrefsKeys::dateTimeOfLastThreeMatchEvent);
}
void EventStatus::DateTimeOfLastThreeMatchEvent(DateTime value) {
    PlayerPrefsUtils::SaveDateTime(PlayerPrefsKeys::dateTimeOfLastThreeMatchEvent, value);
}
DateTime EventStatus::DateTimeOfLastAdsThreeMatchEvent() {
    return Load(PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent);
}
void EventStatus::DateTimeOfLastAdsThreeMatchEvent(DateTime value) {
    PlayerPrefsUtils::SaveDateTime(PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent, value);
}

EventStatus::Status EventStatus::GetGiftEventStatus() {
    return StatusOf(PlayerPrefsKeys::dateTimeOfLastGiftEvent, GiftPeriodSeconds,
                    PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent, adsGiftIntervalSeconds);
}

EventStatus::Status EventStatus::GetThreeMatchEventStatus() {
    return StatusOf(PlayerPrefsKeys::dateTimeOfLastThreeMatchEvent, ThreeMatchPeriodSeconds,
                    PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent, adsThreeMatchIntervalSeconds);
}

int EventStatus::GetGiftEventAdsIntervalSeconds() {
    return IntervalLeft(PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent, adsGiftIntervalSeconds);
}

int EventStatus::GetThreeMatchEventAdsIntervalSeconds() {
    return IntervalLeft(PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent, adsThreeMatchIntervalSeconds);
}

}  // namespace quill
