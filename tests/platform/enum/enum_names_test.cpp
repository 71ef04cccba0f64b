// EnumNames: names of values, values of names, case folding and values outside the enumeration.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/enum/enum_names.h"

namespace quill::platform {
namespace {

// Checks the look-ups between enum values and names on a small enumeration. MakeEnumNames lists
// the names in value order, NamesOf ties that table to the enum type, and the look-ups are then
// tried in both directions, at compile time and at run time.
enum class Fruit : int32_t { Apple = 0, BlueBerry = 1, Kiwi_2 = 2 };
inline constexpr auto FruitNames = MakeEnumNames<Fruit>("Apple", "BlueBerry", "Kiwi_2");
// The parameter is unnamed because only its type matters: it selects this overload, and the value
// is not read.
constexpr const auto& NamesOf(Fruit) {
    return FruitNames;
}

// The look-ups work at compile time, so tables can be checked where they are declared.
static_assert(EnumName(Fruit::Kiwi_2) == "Kiwi_2");
// ParseEnum returns an optional. An empty one never equals a plain value, so a failed parse fails
// the assertion too.
static_assert(ParseEnum<Fruit>("BlueBerry") == Fruit::BlueBerry);
static_assert(EnumCount<Fruit> == 3);

TEST(EnumNames, NamesAndValuesGoBothWays) {
    for (Fruit f : EnumValues<Fruit>()) EXPECT_EQ(ParseEnum<Fruit>(EnumName(f)), f) << EnumName(f);
    EXPECT_EQ(EnumValues<Fruit>()[0], Fruit::Apple);
    EXPECT_EQ(EnumValues<Fruit>()[2], Fruit::Kiwi_2);
}

TEST(EnumNames, ValuesOutsideTheEnumerationHaveNoName) {
    // The fixed underlying type makes these casts well defined. 3 is the first value past the
    // table, and -1 needs a lower bound check as well.
    EXPECT_EQ(EnumName(static_cast<Fruit>(3)), "");
    EXPECT_EQ(EnumName(static_cast<Fruit>(-1)), "");
}

TEST(EnumNames, ParsingMatchesWholeNamesAndFoldsAsciiCaseOnlyOnRequest) {
    struct Case {
        std::string_view text;
        bool ignoreCase;
        std::optional<Fruit> expected;
    };
    // "Kiwi" is only a prefix of a name and "Kiwi_23" runs past one, so both fail. Numbers are not
    // accepted in place of names.
    const Case cases[] = {
        {"Apple", false, Fruit::Apple},  {"apple", false, std::nullopt},
        {"apple", true, Fruit::Apple},   {"BLUEBERRY", true, Fruit::BlueBerry},
        {"kiwi_2", true, Fruit::Kiwi_2}, {"Kiwi", true, std::nullopt},
        {"Kiwi_23", true, std::nullopt}, {" Apple", true, std::nullopt},
        {"0", true, std::nullopt},       {"", true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseEnum<Fruit>(c.text, c.ignoreCase), c.expected) << c.text;
}

}  // namespace
}  // namespace quill::platform
