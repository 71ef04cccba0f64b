// Stored encodings of booleans, date-times, item keys, lists and dictionaries, and the key table.
#include "foundation/player_prefs_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "foundation/base64.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "minigames/puzzle/piece_key.h"
#include "platform/l10n/string_tables.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"
#include "progression/item.h"

namespace quill {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using Key = Item::ItemKey;

// Checks the stored form that the typed helpers give to values in PlayerPrefs, and what they
// return when that form is absent, damaged or of another type. Tests save through one helper and
// load through its partner, with raw PlayerPrefs calls in between to inspect or plant the stored
// value. The fixture supplies a world on a fake clock, and the log is state shared by all of them,
// so it is cleared wherever errors are counted per read. The last tests compare the enumeration
// name tables and the key constants with literal texts and need no world.
constexpr int64_t StartUnix = 1'767'225'600;  // 2026-01-01 00:00:00 UTC

// Takes over the clock and hands it on inside the options, which lets the fixture build its world
// in a member initializer.
platform::WorldOptions OptionsWith(std::unique_ptr<platform::FakeClock> clock) {
    platform::WorldOptions options;
    options.clock = std::move(clock);
    return options;
}

class PlayerPrefsUtilsTest : public ::testing::Test {
protected:
    // The cast is valid because the clock just given to the world is a FakeClock; swapping the
    // type in OptionsWith means changing it here too. The second clock argument is the zone offset
    // in seconds, 9 * 3600 for UTC+9.
    PlayerPrefsUtilsTest()
        : world_(OptionsWith(std::make_unique<platform::FakeClock>(StartUnix, 9 * 3600))),
          clock_(static_cast<platform::FakeClock&>(world_.Clock())) {
        // Lines left by an earlier test or by building the world would otherwise be counted by
        // tests that expect no errors.
        platform::log::ClearRecentLines();
    }

    // Counts Error lines alone, so messages of other levels do not disturb the expected numbers.
    // It sees whatever was logged since the last ClearRecentLines.
    static size_t ErrorLines() {
        const auto& lines = platform::log::RecentLines();
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(),
            [](const platform::log::Line& l) { return l.level == platform::log::Level::Error; }));
    }

    // Must be declared before clock_: members are initialized in declaration order, and clock_ is
    // bound to an object reached through this world.
    platform::World world_;
    platform::FakeClock& clock_;  // the world's clock, in UTC+9 until a test moves the zone
};

TEST_F(PlayerPrefsUtilsTest, BooleansAreTrueOnlyForExactlyOne) {
    // An empty stored value means the key is absent, the one case where the default counts. A
    // stored 2 with default true gives false, so other numbers neither count as true nor fall back
    // to the default.
    const struct {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false},
        {1, false, true},           {0, true, false},
        {2, true, false},           {-1, true, false},
    };
    for (const auto& c : cases) {
        // Removes the number planted by the previous row, so that an absent row is really absent
        // wherever it stands in the table.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("rabbit_flag", *c.stored);
        EXPECT_EQ(PlayerPrefsUtils::LoadBool("rabbit_flag", c.defaultValue), c.expected)
            << c.stored.value_or(-99) << " default " << c.defaultValue;
    }
}

TEST_F(PlayerPrefsUtilsTest, BooleansAreStoredAsOneOrZeroWithoutFlushing) {
    auto& store = platform::World::Current()->Store();
    // Settles earlier writes first, so the pending state checked at the end can come from the two
    // SaveBool calls alone.
    store.Save();
    PlayerPrefsUtils::SaveBool("rabbit_on", true);
    PlayerPrefsUtils::SaveBool("rabbit_off", false);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("rabbit_on", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("rabbit_off", -1), 0);
    EXPECT_TRUE(store.HasPendingWrites());
}

TEST_F(PlayerPrefsUtilsTest, NoWriterFlushesTheStore) {
    auto& store = platform::World::Current()->Store();
    // One writer for each kind of encoding. A new Save helper that should leave flushing to its
    // caller belongs in this list.
    const std::function<void()> writers[] = {
        [] {
            PlayerPrefsUtils::SaveDateTime("rabbit_t", DateTime::Now(platform::World::Current()->Clock()));
        },
        [] { PlayerPrefsUtils::SaveEnumByName<Key>("rabbit_k", Key::Heart); },
        [] { PlayerPrefsUtils::SaveList("rabbit_l", std::vector<Key>{Key::BirdRed}); },
        [] {
            PlayerPrefsUtils::SaveDict("rabbit_d", std::map<PieceKey, bool>{{PieceKey::piece_2, true}});
        },
    };
    for (const auto& write : writers) {
        // Saving before each writer keeps the pending write of the previous one from satisfying
        // the check for the next.
        store.Save();
        write();
        EXPECT_TRUE(store.HasPendingWrites());
    }
}

// The clock stands at midnight UTC on 1 January 2026, which is 09:00 local time in UTC+9. After
// the move to UTC-5 the same instant must read as 19:00 on 31 December 2025, still marked Local.
TEST_F(PlayerPrefsUtilsTest, LocalDateTimeReadsAsTheSameInstantInTheNewZone) {
    const DateTime written = DateTime::Now(clock_);
    ASSERT_EQ(written.Kind(), DateTimeKind::Local);
    PlayerPrefsUtils::SaveDateTime(PlayerPrefsKeys::dateTimeOfLastGiftEvent, written);

    const std::string text = PlayerPrefs::GetString(PlayerPrefsKeys::dateTimeOfLastGiftEvent);
    int64_t packed = 0;
    // The text is a signed decimal number of 64 bits. Its sign is checked next because the kind
    // shares the number with the ticks.
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), packed).ec, std::errc{});
    EXPECT_LT(packed, 0);  // kind 2 sets the top bit

    // Moving the zone between write and read is what separates storing an instant from storing
    // wall-clock time; in one zone both would give the same answer.
    clock_.SetUtcOffsetSeconds(-5 * 3600);
    const DateTime read =
        PlayerPrefsUtils::LoadDateTime(PlayerPrefsKeys::dateTimeOfLastGiftEvent, DateTime::MinValue());
    // The expected ticks are worked out from the clock's start, not from the written value, so an
    // error made alike in saving and loading cannot cancel out.
    const int64_t utcTicks = DateTime::UnixEpochTicks + StartUnix * DateTime::TicksPerSecond;
    EXPECT_EQ(read.Kind(), DateTimeKind::Local);
    EXPECT_EQ(read.Ticks(), utcTicks - 5 * 3600 * DateTime::TicksPerSecond);
    EXPECT_EQ(read.ToUniversalTime(clock_), DateTime(utcTicks, DateTimeKind::Utc));
}

TEST_F(PlayerPrefsUtilsTest, UtcAndUnspecifiedDateTimesRoundTripUnchanged) {
    // Covers the lowest possible value, a Utc time and an Unspecified leap day. The default passed
    // to the load differs from all three, so a read that fell back to it would fail here.
    for (DateTime value : {DateTime::MinValue(), DateTime::FromYmdHms(2025, 3, 4, 5, 6, 7, DateTimeKind::Utc),
                           DateTime::FromYmdHms(2024, 2, 29, 0, 0, 0, DateTimeKind::Unspecified)}) {
        PlayerPrefsUtils::SaveDateTime("rabbit_when", value);
        EXPECT_EQ(PlayerPrefsUtils::LoadDateTime(
                      "rabbit_when", DateTime::FromYmdHms(1999, 1, 1, 0, 0, 0, DateTimeKind::Local)),
                  value)
            << value.ToString();
    }
}

TEST_F(PlayerPrefsUtilsTest, AbsentOrInvalidDateTimeReadsAsTheDefault) {
    // Three days before now differs from MinValue and from the current time, so getting it back
    // shows that the caller's default was used.
    const DateTime fallback = DateTime::Now(clock_).AddDays(-3);
    EXPECT_EQ(PlayerPrefsUtils::LoadDateTime("rabbit_absent", fallback), fallback);
    // An absent key is normal on a first run and logs nothing, unlike the present but unreadable
    // texts below.
    EXPECT_EQ(ErrorLines(), 0u);

    // The whole text has to be a number: "12x" is refused despite its valid start, and spaces are
    // not trimmed. 9223372036854775808 is one more than the largest signed 64-bit value, so
    // overflow is refused too. Empty text counts as invalid here, although for item keys it means
    // none.
    for (const char* bad : {"", "abc", "12x", " 12", "12 ", "1.5", "9223372036854775808", "--1"}) {
        platform::log::ClearRecentLines();
        PlayerPrefs::SetString("rabbit_when", bad);
        EXPECT_EQ(PlayerPrefsUtils::LoadDateTime("rabbit_when", fallback), fallback) << bad;
        EXPECT_EQ(ErrorLines(), 1u) << bad;
    }
    PlayerPrefs::SetInt("rabbit_when", 5);  // a key of another kind
    EXPECT_EQ(PlayerPrefsUtils::LoadDateTime("rabbit_when", fallback), fallback);
}

TEST_F(PlayerPrefsUtilsTest, ItemKeysAreStoredByNameAndReadIgnoringCase) {
    PlayerPrefsUtils::SaveEnumByName<Key>(PlayerPrefsKeys::wearingBowTieKey, Key::BowTieRed);
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingBowTieKey), "BowTieRed");
    // No item is written as empty text under a present key, so taking an item off replaces the old
    // name instead of leaving it in place.
    PlayerPrefsUtils::SaveEnumByName<Key>(PlayerPrefsKeys::wearingRingKey, std::nullopt);
    EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::wearingRingKey));
    // The default "x" would come back if the key were missing, so an empty result proves that
    // empty text was stored.
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::wearingRingKey, "x"), "");

    // Absent and empty both mean no item. The remaining rows show that letter case is ignored on
    // reading, although names are written in their exact case.
    const struct {
        std::optional<std::string> stored;
        std::optional<Key> expected;
    } cases[] = {
        {std::nullopt, std::nullopt},        {"", std::nullopt},
        {"BowTieRed", Key::BowTieRed},       {"bowtiered", Key::BowTieRed},
        {"MUSICRIVER_2", Key::MusicRiver_2}, {"heart", Key::Heart},
    };
    for (const auto& c : cases) {
        PlayerPrefs::DeleteKey("rabbit_item");
        if (c.stored) PlayerPrefs::SetString("rabbit_item", *c.stored);
        EXPECT_EQ(PlayerPrefsUtils::LoadEnumByName<Key>("rabbit_item"), c.expected)
            << c.stored.value_or("(absent)");
    }
    // The log is not cleared inside the loop, so this one check covers every row, the absent and
    // empty ones included.
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(PlayerPrefsUtilsTest, UnknownItemKeyNameReadsAsNoneAndIsLogged) {
    // Ignoring case is the only leniency: a trailing space or inner spaces make the name unknown,
    // and "0" is not taken as a numeric value.
    for (const char* unknown : {"BowTieGreen", "BowTieRed ", "0", "Bow Tie Red"}) {
        platform::log::ClearRecentLines();
        PlayerPrefs::SetString("rabbit_item", unknown);
        EXPECT_EQ(PlayerPrefsUtils::LoadEnumByName<Key>("rabbit_item"), std::nullopt) << unknown;
        // Stops the test when nothing was logged, since back() on an empty list of lines would be
        // undefined.
        ASSERT_EQ(ErrorLines(), 1u) << unknown;
        EXPECT_NE(platform::log::RecentLines().back().text.find(unknown), std::string::npos);
    }
}

TEST_F(PlayerPrefsUtilsTest, ListsRoundTripAndAnEmptyListIsStillPresent) {
    EXPECT_TRUE(PlayerPrefsUtils::LoadList<Key>(PlayerPrefsKeys::myItemKeys).empty());
    // Loading an absent list must not create the key, or a player who never had a list could not
    // be told from one whose list is empty.
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::myItemKeys));

    PlayerPrefsUtils::SaveList(PlayerPrefsKeys::myItemKeys, std::vector<Key>{});
    EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::myItemKeys));
    EXPECT_TRUE(PlayerPrefsUtils::LoadList<Key>(PlayerPrefsKeys::myItemKeys).empty());
    EXPECT_EQ(ErrorLines(), 0u);

    // Gain order, repeats included, is kept.
    const std::vector<Key> owned = {Key::RingPink, Key::BowTieRed, Key::Heart, Key::RingPink};
    PlayerPrefsUtils::SaveList(PlayerPrefsKeys::myItemKeys, owned);
    EXPECT_EQ(PlayerPrefsUtils::LoadList<Key>(PlayerPrefsKeys::myItemKeys), owned);

    // Reverse order makes any sorting on the way in or out visible, and using every key makes the
    // message long enough to need a larger buffer.
    std::vector<Key> all(ItemKeyNames.Values().rbegin(), ItemKeyNames.Values().rend());
    PlayerPrefsUtils::SaveList(PlayerPrefsKeys::inactiveFlightObjectKeys, all);
    EXPECT_EQ(PlayerPrefsUtils::LoadList<Key>(PlayerPrefsKeys::inactiveFlightObjectKeys), all);
    auto bytes = base64::Decode(PlayerPrefs::GetString(PlayerPrefsKeys::inactiveFlightObjectKeys));
    ASSERT_TRUE(bytes);
    EXPECT_GT(bytes->size(), 256u);  // the buffer grew past its first capacity
}

// One entry needs far less than 256 bytes of key data, yet the stored text encodes the full
// buffer, whose size is a multiple of 256. Code that trims the zeros would change the stored text
// even though it reads back equal.
TEST_F(PlayerPrefsUtilsTest, ShortListTextCoversTheWholeZeroPaddedBuffer) {
    const std::vector<Key> owned = {Key::BowTieBlue};
    const std::string text = PlayerPrefsUtils::Serialize(owned);
    auto bytes = base64::Decode(text);
    ASSERT_TRUE(bytes);
    EXPECT_GE(bytes->size(), 256u);
    EXPECT_EQ(bytes->size() % 256, 0u);

    const std::string message = "System.Collections.Generic.List`1[[Quill.Item+ItemKey, Quillmere]]";
    // The type name lies in the message as plain ASCII, so it can be found byte by byte without
    // decoding the rest.
    auto at = std::search(bytes->begin(), bytes->end(), message.begin(), message.end());
    EXPECT_NE(at, bytes->end());
    // The last non-zero byte ends the message.
    auto lastNonZero = std::find_if(bytes->rbegin(), bytes->rend(), [](uint8_t b) { return b != 0; });
    // Has to hold before the iterator is dereferenced below, as an all-zero buffer would leave it
    // at rend().
    ASSERT_NE(lastNonZero, bytes->rend());
    EXPECT_EQ(*lastNonZero, 0x0B);
    // A distance above zero from the back means that at least one zero byte follows the end of the
    // message.
    EXPECT_GT(std::distance(bytes->rbegin(), lastNonZero), 0);
    EXPECT_EQ(PlayerPrefsUtils::Deserialize<std::vector<Key>>(text), owned);
}

TEST_F(PlayerPrefsUtilsTest, DictionariesRoundTripAndAbsentReadsEmpty) {
    EXPECT_TRUE(PlayerPrefsUtils::LoadDict<PieceKey>(PlayerPrefsKeys::myPuzzleProgress).empty());

    // piece_1 is stored with false on purpose: the entry must come back as present and false, not
    // be dropped as if it were missing.
    std::map<PieceKey, bool> progress = {{PieceKey::piece_16, true}, {PieceKey::piece_1, false}};
    PlayerPrefsUtils::SaveDict(PlayerPrefsKeys::myPuzzleProgress, progress);
    EXPECT_EQ(PlayerPrefsUtils::LoadDict<PieceKey>(PlayerPrefsKeys::myPuzzleProgress), progress);

    // Fills in every piece and overwrites the two above with the opposite value: piece_1 has value
    // 0 and becomes true, piece_16 has value 15 and becomes false. A save that kept old entries
    // would show here.
    for (PieceKey k : PieceKeyNames.Values()) progress[k] = static_cast<int32_t>(k) % 2 == 0;
    PlayerPrefsUtils::SaveDict(PlayerPrefsKeys::myPuzzleProgress, progress);
    EXPECT_EQ(PlayerPrefsUtils::LoadDict<PieceKey>(PlayerPrefsKeys::myPuzzleProgress), progress);

    // Saving an empty dictionary over a full one must clear the entries while the key itself
    // stays.
    PlayerPrefsUtils::SaveDict(PlayerPrefsKeys::myPuzzleProgress, std::map<PieceKey, bool>{});
    EXPECT_TRUE(PlayerPrefs::HasKey(PlayerPrefsKeys::myPuzzleProgress));
    EXPECT_TRUE(PlayerPrefsUtils::LoadDict<PieceKey>(PlayerPrefsKeys::myPuzzleProgress).empty());
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(PlayerPrefsUtilsTest, InvalidListOrDictionaryTextReadsAsEmptyAndIsLogged) {
    const std::string list = PlayerPrefsUtils::Serialize(std::vector<Key>{Key::Heart, Key::BirdRed});
    const std::string dict = PlayerPrefsUtils::Serialize(std::map<PieceKey, bool>{{PieceKey::piece_3, true}});
    const std::string pieceList = PlayerPrefsUtils::Serialize(std::vector<PieceKey>{PieceKey::piece_3});
    const std::vector<uint8_t> outOfRange = {0xFF};
    // Each row fails at a different stage. The 300 zero bytes are valid Base64 but hold no
    // message. The cut keeps 200 characters, a multiple of four, so they still decode, to 150
    // bytes, and the refusal has to come from the message. The last typed rows are well formed but
    // hold another type.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not Base64", "not base64!"},
        {"Base64 of no message", base64::Encode(std::vector<uint8_t>(300, 0))},
        {"cut short", list.substr(0, 200)},
        {"a dictionary", dict},
        {"a list of another enumeration", pieceList},
        {"empty text", ""},
    };
    for (const auto& c : cases) {
        platform::log::ClearRecentLines();
        PlayerPrefs::SetString(PlayerPrefsKeys::myItemKeys, c.text);
        EXPECT_TRUE(PlayerPrefsUtils::LoadList<Key>(PlayerPrefsKeys::myItemKeys).empty()) << c.what;
        // One damaged value gives one error, not one per layer that noticed it.
        EXPECT_EQ(ErrorLines(), 1u) << c.what;
    }

    platform::log::ClearRecentLines();
    // The opposite mix-up: a valid list under a key that is read as a dictionary.
    PlayerPrefs::SetString(PlayerPrefsKeys::myPuzzleProgress, list);
    EXPECT_TRUE(PlayerPrefsUtils::LoadDict<PieceKey>(PlayerPrefsKeys::myPuzzleProgress).empty());
    EXPECT_EQ(ErrorLines(), 1u);
}

// An unknown value costs only its own entry: the others are kept in their order, and the read logs
// a single error however many were dropped. White space around the text is accepted without an
// error, but inside it the whole list is refused.
TEST_F(PlayerPrefsUtilsTest, StoredListsKeepTheirValidEntries) {
    const std::string list = PlayerPrefsUtils::Serialize(std::vector<Key>{Key::Heart, Key::BirdRed});
    // Piece lists with values outside the enumeration (42 is an item key, not a piece key).
    const std::string mixed = PlayerPrefsUtils::Serialize(std::vector<PieceKey>{
        PieceKey::piece_2, static_cast<PieceKey>(42), PieceKey::piece_16, static_cast<PieceKey>(-1)});
    // Piece values run from 0 to 15, so 16 is the first one past the end.
    const std::string allBad = PlayerPrefsUtils::Serialize(std::vector<PieceKey>{static_cast<PieceKey>(16)});
    const std::string dict = PlayerPrefsUtils::Serialize(
        std::map<PieceKey, bool>{{PieceKey::piece_1, true}, {static_cast<PieceKey>(16), true}});
    const struct {
        const char* what;
        std::string key;
        std::string text;
        // Plain numbers let one table serve both enumerations. For the mixed list, 42 and -1 drop
        // out and {1, 15} remains, which is piece_2 and piece_16.
        std::vector<int32_t> expected;  // the values read back, in order
        size_t errors;
    } cases[] = {
        {"a trailing line break",
         PlayerPrefsKeys::myItemKeys,
         list + "\n",
         {42, static_cast<int32_t>(Key::BirdRed)},
         0},
        {"white space around",
         PlayerPrefsKeys::myItemKeys,
         " \t\r\n" + list + "\r\n ",
         {42, static_cast<int32_t>(Key::BirdRed)},
         0},
        {"unknown values among good ones", "rabbit_pieces", mixed, {1, 15}, 1},
        {"only unknown values", "rabbit_pieces", allBad, {}, 1},
        {"a dictionary key outside the enumeration", PlayerPrefsKeys::myPuzzleProgress, dict, {0}, 1},
        {"white space inside", PlayerPrefsKeys::myItemKeys, list.substr(0, 8) + " " + list.substr(8), {}, 1},
    };
    for (const auto& c : cases) {
        platform::log::ClearRecentLines();
        PlayerPrefs::SetString(c.key, c.text);
        std::vector<int32_t> read;
        // The key picks the loader, since the type to read is a template argument and cannot come
        // from the table. A row with a new key falls through to the piece list.
        if (c.key == PlayerPrefsKeys::myItemKeys) {
            for (Key k : PlayerPrefsUtils::LoadList<Key>(c.key)) read.push_back(static_cast<int32_t>(k));
        } else if (c.key == PlayerPrefsKeys::myPuzzleProgress) {
            // Only the keys are compared, in the map's ascending order; the stored booleans are
            // covered by the round-trip test.
            for (auto [k, v] : PlayerPrefsUtils::LoadDict<PieceKey>(c.key))
                read.push_back(static_cast<int32_t>(k));
        } else {
            for (PieceKey k : PlayerPrefsUtils::LoadList<PieceKey>(c.key))
                read.push_back(static_cast<int32_t>(k));
        }
        EXPECT_EQ(read, c.expected) << c.what;
        EXPECT_EQ(ErrorLines(), c.errors) << c.what;
    }
    // Deserialize reports the number of dropped entries through the optional pointer, here 2 for
    // the values 42 and -1.
    size_t dropped = 0;
    EXPECT_EQ(PlayerPrefsUtils::Deserialize<std::vector<PieceKey>>(mixed, &dropped),
              (std::vector<PieceKey>{PieceKey::piece_2, PieceKey::piece_16}));
    EXPECT_EQ(dropped, 2u);
}

TEST(PlayerPrefsItemKeyTest, NamesMatchValuesAndParseBack) {
    // Literal names and the number 42 pin the table from outside. The loop further down only shows
    // that the table agrees with itself, so renaming a key, which would make saved names
    // unreadable, is caught here.
    const std::pair<Key, std::string_view> spots[] = {
        {Key::BowTieRed, "BowTieRed"},         {Key::BowTieGold, "BowTieGold"},
        {Key::RingPink, "RingPink"},           {Key::ButterflyDarkBlue, "ButterflyDarkBlue"},
        {Key::BirdBrown, "BirdBrown"},         {Key::MusicQuietTime, "MusicQuietTime"},
        {Key::MusicForest_1, "MusicForest_1"}, {Key::Heart, "Heart"},
    };
    for (auto [key, name] : spots) EXPECT_EQ(platform::EnumName(key), name);
    EXPECT_EQ(static_cast<int32_t>(Key::Heart), 42);

    // A set drops repeats, so its size of 43 shows that no two keys share a name.
    std::set<std::string_view> names;
    for (Key key : ItemKeyNames.Values()) {
        names.insert(platform::EnumName(key));
        EXPECT_EQ(ItemKeyNames.Parse(platform::EnumName(key), false), key);
    }
    EXPECT_EQ(names.size(), 43u);
    // Heart is 42, so 43 is just past the end and gives an empty name. Parsing an empty name must
    // in turn give none, not some key.
    EXPECT_EQ(platform::EnumName(static_cast<Key>(43)), "");
    EXPECT_EQ(ItemKeyNames.Parse("bowtiered", false), std::nullopt);
    EXPECT_EQ(ItemKeyNames.Parse("bowtiered", true), Key::BowTieRed);
    EXPECT_EQ(ItemKeyNames.Parse("", true), std::nullopt);
}

// Names count from 1 and values from 0, so piece_16 has the value 15. The names piece_0 and
// piece_17 lie just outside both ends and must not parse.
TEST(PlayerPrefsPieceKeyTest, NamesAreNumberedFromOne) {
    EXPECT_EQ(platform::EnumName(PieceKey::piece_1), "piece_1");
    EXPECT_EQ(platform::EnumName(PieceKey::piece_16), "piece_16");
    EXPECT_EQ(static_cast<int32_t>(PieceKey::piece_16), 15);
    for (PieceKey key : PieceKeyNames.Values())
        EXPECT_EQ(PieceKeyNames.Parse(platform::EnumName(key), false), key);
    EXPECT_EQ(PieceKeyNames.Parse("PIECE_3", true), PieceKey::piece_3);
    EXPECT_EQ(PieceKeyNames.Parse("PIECE_3", false), std::nullopt);
    EXPECT_EQ(PieceKeyNames.Parse("piece_0", true), std::nullopt);
    EXPECT_EQ(PieceKeyNames.Parse("piece_17", true), std::nullopt);
}

TEST(PlayerPrefsKeysTest, KeysAreTheStoredTexts) {
    // Saved data is found by these texts, so changing one would lose what players stored under it.
    // Two do not follow their constant's name and must stay that way: sizeOfLastNotice uses
    // "rabbit_sizeOfLastPlay" and currentPuzzleContentId uses "rabbit_currentPuzzleId".
    const std::pair<const char*, const char*> keys[] = {
        {PlayerPrefsKeys::name, "rabbit_name"},
        {PlayerPrefsKeys::stomach, "rabbit_stomach"},
        {PlayerPrefsKeys::elapsedSecondsOfStomach, "rabbit_elapsedSecondsOfStomach"},
        {PlayerPrefsKeys::elapsedSecondsOfFeeling, "rabbit_elapsedSecondsOfFeeling"},
        {PlayerPrefsKeys::elapsedSecondsOfPlacedCarrotItem, "rabbit_elapsedSecondsOfPlacedCarrotItem"},
        {PlayerPrefsKeys::numberOfObtainedCarrot, "rabbit_numberOfObtainedCarrot"},
        {PlayerPrefsKeys::feeling, "rabbit_feeling"},
        {PlayerPrefsKeys::lovePoint, "rabbit_lovePoint"},
        {PlayerPrefsKeys::level, "rabbit_level"},
        {PlayerPrefsKeys::openingIsCompleted, "rabbit_openingIsCompleted"},
        {PlayerPrefsKeys::unixTimeOfLastPlay, "rabbit_unixTimeOfLastPlay"},
        {PlayerPrefsKeys::unixTimeOfBirth, "rabbit_unixTimeOfBirth"},
        {PlayerPrefsKeys::elapsedSecondsSinceTheLastCleaning, "rabbit_elapsedSecondsSinceTheLastCleaning"},
        {PlayerPrefsKeys::sizeOfLastNotice, "rabbit_sizeOfLastPlay"},
        {PlayerPrefsKeys::myItemKeys, "rabbit_myItemKeys"},
        {PlayerPrefsKeys::wearingBowTieKey, "rabbit_wearingBowTieKey"},
        {PlayerPrefsKeys::wearingRingKey, "rabbit_wearingRingKey"},
        {PlayerPrefsKeys::inactiveFlightObjectKeys, "rabbit_inactiveFlightObjectKeys"},
        {PlayerPrefsKeys::playingMainBGMKey, "rabbit_playingMainBGMKey"},
        {PlayerPrefsKeys::playingSubBGMKey, "rabbit_playingSubBGMKey"},
        {PlayerPrefsKeys::setDefaultMusic, "rabbit_setDefaultMusic"},
        {PlayerPrefsKeys::dateTimeOfLastGiftEvent, "rabbit_dateTimeOfLastGiftEvent"},
        {PlayerPrefsKeys::countOfPlayGiftEvent, "rabbit_countOfPlayGiftEvent"},
        {PlayerPrefsKeys::dateTimeOfLastAdsGiftEvent, "rabbit_dateTimeOfLastAdsGiftEvent"},
        {PlayerPrefsKeys::countOfPlayAdsGiftEventToday, "rabbit_countOfPlayAdsGiftEventToday"},
        {PlayerPrefsKeys::currentPuzzleContentId, "rabbit_currentPuzzleId"},
        {PlayerPrefsKeys::myPuzzleProgress, "rabbit_myPuzzleProgress"},
        {PlayerPrefsKeys::myPiecePoint, "rabbit_myPiecePoint"},
        {PlayerPrefsKeys::dateTimeOfLastThreeMatchEvent, "rabbit_dateTimeOfLastThreeMatchEvent"},
        {PlayerPrefsKeys::dateTimeOfLastAdsThreeMatchEvent, "rabbit_dateTimeOfLastAdsThreeMatchEvent"},
        {PlayerPrefsKeys::dateTimeOfFirstItemAcquisition, "rabbit_dateTimeOfFirstItemAcquisition"},
        {PlayerPrefsKeys::reviewRequestIsCompleted, "rabbit_reviewRequestIsCompleted"},
        {PlayerPrefsKeys::reviewRequestIsStarted, "rabbit_reviewRequestIsStarted"},
        {PlayerPrefsKeys::reviewRequestIsAccepted, "rabbit_reviewRequestIsAccepted"},
        {PlayerPrefsKeys::appImpressionIsGood, "rabbit_appImpressionIsGood"},
        {PlayerPrefsKeys::dateTimeOfLastCharge, "rabbit_dateTimeOfLastCharge"},
        {PlayerPrefsKeys::lastAppOpenDate, "rabbit_lastAppOpenDate"},
    };
    EXPECT_STREQ(PlayerPrefsKeys::prefix, "rabbit_");
    std::set<std::string> distinct;
    for (auto [constant, text] : keys) {
        EXPECT_STREQ(constant, text);
        EXPECT_EQ(std::strncmp(constant, PlayerPrefsKeys::prefix, std::strlen(PlayerPrefsKeys::prefix)), 0);
        distinct.insert(constant);
    }
    // Two constants with the same text would overwrite each other's values. A new key needs a row
    // above and a higher count here.
    EXPECT_EQ(distinct.size(), 37u);
}

}  // namespace
}  // namespace quill
