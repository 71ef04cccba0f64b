// String tables: locale fallback, smart-format variables, locale detection and the shipped tables.
#include "platform/l10n/string_tables.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "build_config.h"
#include "platform/log/log.h"

namespace quill::platform {
namespace {

namespace fs = std::filesystem;

// Writes small JSON tables to a temporary directory and reads them through StringTables, then
// tests formatting, locale detection and the game's own tables. A look-up tries the current locale
// and then English; GetLocalizedString formats the text it finds with global and local variables,
// or returns table/key when there is none. Problems show up as warnings in the shared recent log,
// so tests clear it before the calls they count. The directory name holds the test's name and the
// process id, which keeps parallel runs apart.
fs::path MakeTempDir() {
    const char* env = std::getenv("QUILL_TEST_TMP");
    const fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = base / (std::string("strings-") + info->test_suite_name() + "-" + info->name() +
                                 "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Matches text as a plain substring and counts warnings only, so lines of other levels do not
// affect the result.
size_t WarningsMentioning(std::string_view text) {
    size_t n = 0;
    for (const auto& line : log::RecentLines()) {
        if (line.level == log::Level::Warn && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
}

class StringTablesTest : public ::testing::Test {
protected:
    // The files cover one situation each: a key in both locales, a key only in English, a value
    // that is a number, and a Japanese table cut off in the middle whose English version is whole.
    void SetUp() override {
        dir_ = MakeTempDir();
        Write("en/common.json", R"({"Rabbit": "Rabbit", "OnlyEnglish": "English only"})");
        Write("ja/common.json", R"({"Rabbit": "うさぎ"})");
        Write("en/ui.json", R"({"Age": "{numberOfDays} days", "Hello": "Hello, {name}!"})");
        Write("ja/ui.json", R"({"Age": "{numberOfDays}日", "Count": 3})");
        Write("ja/broken.json", R"({"Oops": )");
        Write("en/broken.json", R"({"Oops": "fallback for a broken file"})");
    }
    void TearDown() override {
        // With an error_code remove_all reports failure without throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((dir_ / relative).parent_path());
        // The temporary stream is closed at the end of the statement, so the text is written out
        // before a table is loaded.
        std::ofstream(dir_ / relative) << text;
    }

    fs::path dir_;
};

TEST_F(StringTablesTest, LocaleTextWinsAndMissingKeysFallBackToEnglish) {
    StringTables tables(dir_, "ja");
    EXPECT_EQ(tables.GetRaw("common", "Rabbit"), "うさぎ");
    EXPECT_EQ(tables.GetRaw("common", "OnlyEnglish"), "English only");
    // The Japanese file does not parse, so the key is looked up in the English table as if the
    // Japanese one had no entries.
    EXPECT_EQ(tables.GetRaw("broken", "Oops"), "fallback for a broken file");
    EXPECT_EQ(tables.GetRaw("ui", "Count"), std::nullopt);  // not a text
    EXPECT_EQ(tables.GetRaw("common", "Nope"), std::nullopt);
    EXPECT_EQ(tables.GetRaw("nosuchtable", "Rabbit"), std::nullopt);

    // The same object answers in the new locale from here on; it does not have to be built again.
    tables.SetLocale("en");
    EXPECT_EQ(tables.Locale(), "en");
    EXPECT_EQ(tables.GetRaw("common", "Rabbit"), "Rabbit");
}

TEST_F(StringTablesTest, ATableThatCannotBeReadIsSkippedAndTheRestLoad) {
    // The file has to go first, because a directory cannot be created under a name that is taken.
    fs::remove(dir_ / "ja" / "ui.json");
    fs::create_directories(dir_ / "ja" / "ui.json");  // a directory where a table should be
    // Reading /dev/zero never reaches an end. A loader that tried to read the whole file would
    // hang here, so it has to give up with a warning.
    fs::create_symlink("/dev/zero", dir_ / "ja" / "zero.json");
    fs::create_symlink(dir_ / "nowhere.json", dir_ / "ja" / "dangling.json");
    fs::remove(dir_ / "ja" / "broken.json");
    fs::create_directories(dir_ / "ja" / "broken.json" / "inner");
    log::ClearRecentLines();
    StringTables tables(dir_, "ja");
    EXPECT_EQ(tables.GetRaw("common", "Rabbit"), "うさぎ");
    EXPECT_EQ(tables.GetRaw("ui", "Age"), "{numberOfDays} days");  // through the fallback
    EXPECT_EQ(tables.GetRaw("broken", "Oops"), "fallback for a broken file");
    EXPECT_GE(WarningsMentioning("ui.json"), 1u);
    EXPECT_GE(WarningsMentioning("zero.json"), 1u);
}

TEST_F(StringTablesTest, AMissingLocaleReadsEverythingInEnglish) {
    StringTables tables(dir_, "fr");
    EXPECT_EQ(tables.GetRaw("common", "Rabbit"), "Rabbit");
}

TEST_F(StringTablesTest, MissingEntryGivesTableSlashKeyAndWarnsOnce) {
    StringTables tables(dir_, "ja");
    log::ClearRecentLines();
    EXPECT_EQ(tables.GetLocalizedString("common", "MissingForTheWarningTest"),
              "common/MissingForTheWarningTest");
    EXPECT_EQ(tables.GetLocalizedString("common", "MissingForTheWarningTest"),
              "common/MissingForTheWarningTest");
    // Both calls return the same text but only the first one warns. A missing text asked for in
    // every frame would otherwise flood the log.
    EXPECT_EQ(WarningsMentioning("common/MissingForTheWarningTest"), 1u);
}

TEST_F(StringTablesTest, LocalizedStringUsesGlobalAndLocalVariables) {
    StringTables tables(dir_, "ja");
    tables.Global().Set("numberOfDays", int64_t{12});
    tables.Global().Set("name", std::string("Mochi"));
    EXPECT_EQ(tables.GetLocalizedString("ui", "Age"), "12日");
    // A local variable hides the global one of the same name, so 3 is used and not 12.
    EXPECT_EQ(tables.GetLocalizedString("ui", "Age", {{"numberOfDays", int64_t{3}}}), "3日");
    // Hello is only in the English table, so this goes through the fallback and is then formatted
    // like any other text.
    EXPECT_EQ(tables.GetLocalizedString("ui", "Hello"), "Hello, Mochi!");
}

TEST(VariableGroup, VersionMovesOnEveryWrite) {
    VariableGroup group;
    const uint64_t start = group.Version();
    group.Set("name", std::string("Pip"));
    group.Set("name", std::string("Pip"));
    // Writing an equal value counts as well: two Sets of "Pip" move the version by two. A changed
    // version therefore means that something was written, not that a value differs.
    EXPECT_EQ(group.Version(), start + 2);
    ASSERT_NE(group.Find("name"), nullptr);
    EXPECT_EQ(std::get<std::string>(*group.Find("name")), "Pip");
    EXPECT_EQ(group.Find("other"), nullptr);
}

struct FormatCase {
    const char* text;
    const char* expected;
};

TEST(SmartFormat, ReplacesNamedVariables) {
    VariableGroup global;
    global.Set("name", std::string("Mochi"));
    global.Set("numberOfDays", int64_t{40});
    // name is in both groups, so the cases can tell which one is read. born does not fit a signed
    // 32-bit integer, so a narrowing conversion would show.
    const LocalVariables local = {
        {"name", std::string("Pip")},
        {"growthSize", 0.125},
        {"born", int64_t{4'102'444'800}},
    };
    // Doubled braces give single ones, and the name between them is not looked up. Format specs
    // work as in std::format: {name:>5} pads "Pip" with two spaces on the left, and
    // {growthSize:.1f} turns 0.125 into 0.1. In the last case the multi-byte UTF-8 text around the
    // field passes through unchanged.
    const FormatCase cases[] = {
        {"plain text", "plain text"},
        {"{name} grew", "Pip grew"},                 // local wins
        {"{global.name} grew", "Mochi grew"},        // explicitly global
        {"{numberOfDays} days", "40 days"},          // global when no local has the name
        {"{global.numberOfDays}/{name}", "40/Pip"},  //
        {"{growthSize:.3f} cm", "0.125 cm"},         //
        {"{growthSize} cm", "0.125 cm"},             //
        {"{born}", "4102444800"},                    // 64-bit
        {"{{name}} is {name}", "{name} is Pip"},     // escapes
        {"{{global.name}}", "{global.name}"},        //
        {"{name:>5}|", "  Pip|"},                    //
        {"{growthSize:.1f}{{}}", "0.1{}"},           //
        {"\xe3\x81\x86 {name} \xe3\x81\x86", "\xe3\x81\x86 Pip \xe3\x81\x86"},
    };
    for (const auto& c : cases) EXPECT_EQ(SmartFormat(c.text, global, local), c.expected) << c.text;
}

TEST(SmartFormat, BrokenTextsComeBackRawWithOneWarningEach) {
    VariableGroup global;
    global.Set("name", std::string("Mochi"));
    const LocalVariables local = {{"growthSize", 1.5}, {"days", int64_t{2}}};
    const char* broken[] = {
        "{unknown} is here",       // no such variable
        "{global.growthSize} cm",  // locals are not global
        "{name:.3f} cm",           // float spec on a text
        "{days:.2f}",              // float spec on an integer
        "{growthSize:q}",          // no such spec
        "open {name",              // unclosed field
        "close } alone",           // stray brace
        "{0}",                     // positional fields are not variables
        "{} and {}",               //
        "{name:{}}",               // nor are nested automatic ones
    };
    // Clearing once is enough for the whole loop: no text in the list is part of another, so each
    // substring match counts only the text's own warnings.
    log::ClearRecentLines();
    for (const char* text : broken) {
        EXPECT_EQ(SmartFormat(text, global, local), text);
        // The second call must return the raw text again without adding a warning.
        EXPECT_EQ(SmartFormat(text, global, local), text);
        EXPECT_EQ(WarningsMentioning(text), 1u) << text;
    }
}

// Sets or clears the locale variables for one case and puts the old values back afterwards.
class EnvGuard {
public:
    static constexpr const char* Names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    EnvGuard() {
        for (const char* name : Names) {
            // The value is copied into a string, because the pointer from getenv may no longer
            // hold once the variable is changed. nullopt records that the variable was not set,
            // which differs from being set to an empty text.
            const char* value = std::getenv(name);
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~EnvGuard() {
        // saved_ was filled in the order of Names, so the same index gives a variable and its old
        // value.
        for (size_t i = 0; i < std::size(Names); ++i) Apply(Names[i], saved_[i]);
    }
    // A copy would put the old values back a second time, possibly over a later change.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    // nullopt removes the variable, while an empty string leaves it set but empty; the locale
    // cases use both. The 1 passed to setenv overwrites an existing value.
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::vector<std::optional<std::string>> saved_;
};

struct LocaleCase {
    std::optional<std::string> flag;
    std::optional<std::string> language, lcAll, lcMessages, lang;
    const char* expected;
};

TEST(StringTablesLocale, DetectLocale) {
    using std::nullopt;
    // Only the language part counts: ja_JP.eucJP@euro is ja. LC_ALL and LC_MESSAGES each win over
    // LANG. LANGUAGE is a list whose first supported entry is taken, so fr:ja:en gives ja. An
    // unsupported flag ends the search with English, but a LANGUAGE with nothing usable passes on
    // to LANG. When nothing fits, the answer is en.
    const LocaleCase cases[] = {
        {"ja", nullopt, nullopt, nullopt, "en_US.UTF-8", "ja"},  // the flag wins
        {"en", "ja", "ja_JP.UTF-8", nullopt, "ja_JP.UTF-8", "en"},
        {"ja_JP.UTF-8", nullopt, nullopt, nullopt, nullopt, "ja"},
        {"JA", nullopt, nullopt, nullopt, nullopt, "ja"},
        {"fr", nullopt, nullopt, nullopt, "ja_JP.UTF-8", "en"},  // an unsupported flag is not overruled
        {"", nullopt, nullopt, nullopt, "ja_JP.UTF-8", "ja"},    // an empty flag counts as none
        {nullopt, nullopt, nullopt, nullopt, "ja_JP.UTF-8", "ja"},
        {nullopt, nullopt, "ja_JP", nullopt, "en_US.UTF-8", "ja"},
        {nullopt, nullopt, "en_GB.UTF-8", nullopt, "ja_JP.UTF-8", "en"},
        {nullopt, nullopt, nullopt, "ja_JP.eucJP@euro", "en_US", "ja"},
        {nullopt, nullopt, "", "", "ja_JP.UTF-8", "ja"},  // empty variables are skipped
        {nullopt, "fr:ja:en", nullopt, nullopt, "en_US.UTF-8", "ja"},
        {nullopt, "fr", nullopt, nullopt, "ja_JP.UTF-8", "ja"},  // nothing usable in LANGUAGE
        {nullopt, nullopt, nullopt, nullopt, "C.UTF-8", "en"},
        {nullopt, nullopt, nullopt, nullopt, "de_DE.UTF-8", "en"},
        {nullopt, nullopt, nullopt, nullopt, nullopt, "en"},
    };
    for (const auto& c : cases) {
        // Created inside the loop, so the environment is restored after each case. All four
        // variables are then set or cleared, so the locale of the machine cannot slip into a case.
        EnvGuard guard;
        EnvGuard::Apply("LANGUAGE", c.language);
        EnvGuard::Apply("LC_ALL", c.lcAll);
        EnvGuard::Apply("LC_MESSAGES", c.lcMessages);
        EnvGuard::Apply("LANG", c.lang);
        EXPECT_EQ(StringTables::DetectLocale(c.flag), c.expected)
            << "flag=" << c.flag.value_or("-") << " LANGUAGE=" << c.language.value_or("-")
            << " LC_ALL=" << c.lcAll.value_or("-") << " LC_MESSAGES=" << c.lcMessages.value_or("-")
            << " LANG=" << c.lang.value_or("-");
    }
}

// The game's own tables: every key it asks for exists in each locale and formats cleanly.
TEST(StringTablesAssets, ShippedTablesHaveEveryKeyAndFormat) {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"common", "Rabbit"},
        {"ui", "Baby"},
        {"ui", "Child"},
        {"ui", "Adult"},
        {"ui", "Age"},
        {"ui", "GrowthNotice"},
        {"ui", "StoreReadOnlyNotice"},
        {"notification", "NoticeA"},
        {"notification", "NoticeB"},
        {"notification", "NoticeC"},
        {"notification", "NoticeD"},
        {"notification", "NoticeLoop"},
    };
    // Adds OPENING_MESSAGE_1 to OPENING_MESSAGE_10.
    for (int i = 1; i <= 10; ++i) keys.emplace_back("opening", "OPENING_MESSAGE_" + std::to_string(i));

    const fs::path dir = fs::path(QUILL_ASSET_DIR) / "strings";
    for (const char* locale : {"en", "ja"}) {
        SCOPED_TRACE(locale);
        VariableGroup global;
        global.Set("name", std::string("Mochi"));
        global.Set("numberOfDays", int64_t{7});
        for (const auto& [table, key] : keys) {
            // The file is read directly and not through StringTables, whose English fallback would
            // hide a key missing from the Japanese table.
            std::ifstream in(dir / locale / (table + ".json"));
            ASSERT_TRUE(in) << table;
            const auto json = nlohmann::json::parse(in);
            // contains has to come first, because [] on a const json object must not be used with
            // a key that is not there.
            ASSERT_TRUE(json.contains(key) && json[key].is_string()) << table << "/" << key;
            const std::string raw = json[key].get<std::string>();

            const std::string text = SmartFormat(raw, global, {{"growthSize", 0.25}});
            // SmartFormat returns a text it cannot format unchanged, so leftover braces reveal an
            // unknown variable or a bad spec. It also means that these texts cannot show a literal
            // brace.
            EXPECT_EQ(text.find_first_of("{}"), std::string::npos) << raw;
            // No shipped text may contain a star, an eighth note or a heart character.
            for (const char* glyph : {"\u2605", "\u266a", "\u2665"}) {
                EXPECT_EQ(raw.find(glyph), std::string::npos) << raw;
            }
            // The name is given after the sixth opening message and used from the seventh.
            if (table == "opening") {
                // The number after the last underscore is compared as an integer, so 10 counts as
                // later than 7. The check works both ways: message 6 fails if it uses {name}, and
                // message 7 fails if it does not.
                const bool named = std::stoi(key.substr(key.rfind('_') + 1)) >= 7;
                EXPECT_EQ(raw.find("{name}") != std::string::npos, named) << key;
            }
        }
    }
}

}  // namespace
}  // namespace quill::platform
