// Localized string tables (assets/strings/<locale>/<table>.json) with smart-format variables.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quill::platform {

using SmartVariable = std::variant<std::string, int64_t, double>;

// A named group of smart-format variables; its version moves on every write so labels can refresh.
class VariableGroup {
public:
    void Set(const std::string& name, SmartVariable value);
    const SmartVariable* Find(const std::string& name) const;
    const std::map<std::string, SmartVariable>& All() const { return values_; }
    uint64_t Version() const { return version_; }

private:
    std::map<std::string, SmartVariable> values_;
    uint64_t version_ = 0;
};

using LocalVariables = std::map<std::string, SmartVariable>;

// Replaces {name} (and {global.name}) placeholders, with optional format specs such as {growthSize:.3f}.
// Local variables win over the global group. A text naming an unknown variable, or with a bad spec, is
// returned raw (and logged once per text) rather than failing.
std::string SmartFormat(std::string_view text, const VariableGroup& global, const LocalVariables& local = {});

class StringTables {
public:
    static constexpr const char* FallbackLocale = "en";
    static constexpr const char* GlobalGroupName = "global";

    // Loads every <table>.json under <stringsDir>/<locale>/ for `locale` and the fallback locale.
    // A missing or unreadable file is logged; its keys read through the fallback.
    StringTables(std::filesystem::path stringsDir, std::string locale);

    const std::string& Locale() const { return locale_; }
    void SetLocale(std::string locale);

    // The raw text of `key` in `table` for the locale, else the fallback locale; nothing if neither has it.
    std::optional<std::string> GetRaw(std::string_view table, std::string_view key) const;
    // The smart-formatted text; a missing entry gives "<table>/<key>" (and a logged warning).
    std::string GetLocalizedString(std::string_view table, std::string_view key,
                                   const LocalVariables& local = {}) const;

    VariableGroup& Global() { return global_; }
    const VariableGroup& Global() const { return global_; }

    // The locale from a --locale value when given, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    // ("ja_JP.UTF-8" -> "ja"); only supported locales are returned, else "en".
    static std::string DetectLocale(std::optional<std::string> flagValue);
    static bool IsSupported(std::string_view locale);  // "en", "ja"

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    using LocaleTables = std::map<std::string, Table, std::less<>>;
    LocaleTables Load(const std::string& locale) const;

    std::filesystem::path dir_;
    std::string locale_;
    LocaleTables current_;
    LocaleTables fallback_;
    VariableGroup global_;
};

}  // namespace quill::platform
