// MyAdResult, RewardedAdTypeKey, InterstitialAdTypeKey: the result and slot of an advert request.
#pragma once

#include <cstdint>

#include "platform/enum/enum_names.h"

namespace quill {

// Empty is never produced.
enum class MyAdResult : int32_t {
    Empty = 0,
    // Reported by ShowRoutine before it tries to load or show anything.
    NoInternet = 1,
    // Reported when the slot still has nothing to show after the wait for a late load.
    FailedToLoad = 2,
    FailedToShow = 3,
    Succeeded = 4
};
// The names stand in the order of the enumerators, which run from 0 without gaps; keep both lists
// in step when adding a value.
inline constexpr auto MyAdResultNames =
    platform::MakeEnumNames<MyAdResult>("Empty", "NoInternet", "FailedToLoad", "FailedToShow", "Succeeded");
// The argument only selects the overload by its type; its value is ignored, and the whole table
// comes back.
constexpr const auto& NamesOf(MyAdResult) {
    return MyAdResultNames;
}

enum class RewardedAdTypeKey : int32_t { NoKey = 0, AdsGift = 1, MiniGame = 2 };
inline constexpr auto RewardedAdTypeKeyNames =
    platform::MakeEnumNames<RewardedAdTypeKey>("NoKey", "AdsGift", "MiniGame");
constexpr const auto& NamesOf(RewardedAdTypeKey) {
    return RewardedAdTypeKeyNames;
}

// NO_KEY is what the interstitial loader holds before its first request.
enum class InterstitialAdTypeKey : int32_t { NO_KEY = 0, CLEANING = 1 };
inline constexpr auto InterstitialAdTypeKeyNames =
    platform::MakeEnumNames<InterstitialAdTypeKey>("NO_KEY", "CLEANING");
constexpr const auto& NamesOf(InterstitialAdTypeKey) {
    return InterstitialAdTypeKeyNames;
}

}  // namespace quill
