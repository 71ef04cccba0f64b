// Every key the game keeps in the settings store.
#pragma once

namespace quill {

// Keys are persisted: never change a text. Two constants differ from their keys (sizeOfLastNotice,
// currentPuzzleContentId); countOfPlayAdsGiftEventToday and dateTimeOfLastCharge are reserved, unused.
struct PlayerPrefsKeys {
    // Starts every key; never a key itself.
    static constexpr const char* prefix = "rabbit_";

    // OpeningRecord does not look at this key, so a stored name alone never makes the opening
    // count as played.
    static constexpr const char* name = "rabbit_name";
    static constexpr const char* stomach = "rabbit_stomach";
    static constexpr const char* elapsedSecondsOfStomach = "rabbit_elapsedSecondsOfStomach";
    static constexpr const char* elapsedSecondsOfFeeling = "rabbit_elapsedSecondsOfFeeling";
    static constexpr const char* elapsedSecondsOfPlacedCarrotItem = "rabbit_elapsedSecondsOfPlacedCarrotItem";
    static constexpr const char* numberOfObtainedCarrot = "rabbit_numberOfObtainedCarrot";
    static constexpr const char* feeling = "rabbit_feeling";
    static constexpr const char* lovePoint = "rabbit_lovePoint";
    static constexpr const char* level = "rabbit_level";
    // Goes through SaveBool and LoadBool, so only a stored 1 reads as true; with any other value
    // OpeningRecord falls back on unixTimeOfBirth.
    static constexpr const char* openingIsCompleted = "rabbit_openingIsCompleted";
    // A plain 64-bit integer. ElapsedTime reads a missing or negative value as the current time,
    // which gives no time away, and refuses to write a negative one.
    static constexpr const char* unixTimeOfLastPlay = "rabbit_unixTimeOfLastPlay";
    // OpeningRecord tests only whether this key is present or was unreadable, not its value.
    // Storing it earlier in the opening would make a game closed midway read as FlagLost, and so
    // as completed.
    static constexpr const char* unixTimeOfBirth = "rabbit_unixTimeOfBirth";
    static constexpr const char* elapsedSecondsSinceTheLastCleaning =
        "rabbit_elapsedSecondsSinceTheLastCleaning";
    // The text ends in LastPlay although the constant says LastNotice. Changing it to match would
    // leave values already stored under the old text unread.
    static constexpr const char* sizeOfLastNotice = "rabbit_sizeOfLastPlay";
    static constexpr const char* myItemKeys = "rabbit_myItemKeys";
    static constexpr const char* wearingBowTieKey = "rabbit_wearingBowTieKey";
    static constexpr const char* wearingRingKey = "rabbit_wearingRingKey";
    static constexpr const char* inactiveFlightObjectKeys = "rabbit_inactiveFlightObjectKeys";
    static constexpr const char* playingMainBGMKey = "rabbit_playingMainBGMKey";
    static constexpr const char* playingSubBGMKey = "rabbit_playingSubBGMKey";
    static constexpr const char* setDefaultMusic = "rabbit_setDefaultMusic";
    // PlayerPrefsUtils keeps date-times as the decimal text of a packed 64-bit form, unlike the
    // plain integer under unixTimeOfLastPlay, so the two kinds of value are not interchangeable.
    static constexpr const char* dateTimeOfLastGiftEvent = "rabbit_dateTimeOfLastGiftEvent";
    static constexpr const char* countOfPlayGiftEvent = "rabbit_countOfPlayGiftEvent";
    static constexpr const char* dateTimeOfLastAdsGiftEvent = "rabbit_dateTimeOfLastAdsGiftEvent";
    static constexpr const char* countOfPlayAdsGiftEventToday = "rabbit_countOfPlayAdsGiftEventToday";
    // The stored text lacks the word Content, so search a settings store for the text, not for the
    // constant's name.
    static constexpr const char* currentPuzzleContentId = "rabbit_currentPuzzleId";
    // The dictionary helpers store each key as its enumeration number, not its name. Renumbering
    // that enumeration would attach saved progress to other entries, and numbers outside its range
    // are dropped on load.
    static constexpr const char* myPuzzleProgress = "rabbit_myPuzzleProgress";
    static constexpr const char* myPiecePoint = "rabbit_myPiecePoint";
    static constexpr const char* dateTimeOfLastThreeMatchEvent = "rabbit_dateTimeOfLastThreeMatchEvent";
    static constexpr const char* dateTimeOfLastAdsThreeMatchEvent = "rabbit_dateTimeOfLastAdsThreeMatchEvent";
    static constexpr const char* dateTimeOfFirstItemAcquisition = "rabbit_dateTimeOfFirstItemAcquisition";
    static constexpr const char* reviewRequestIsCompleted = "rabbit_reviewRequestIsCompleted";
    // Set while the review request plays: one cut off by a closed game resumes at the next start.
    static constexpr const char* reviewRequestIsStarted = "rabbit_reviewRequestIsStarted";
    static constexpr const char* reviewRequestIsAccepted = "rabbit_reviewRequestIsAccepted";
    static constexpr const char* appImpressionIsGood = "rabbit_appImpressionIsGood";
    static constexpr const char* dateTimeOfLastCharge = "rabbit_dateTimeOfLastCharge";
    static constexpr const char* lastAppOpenDate = "rabbit_lastAppOpenDate";
};

}  // namespace quill
