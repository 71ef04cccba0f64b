// String tables loaded from JSON, and smart-format substitution on top of fmt's named arguments.
#include "platform/l10n/string_tables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>

#include <fmt/args.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"

namespace quill::platform {
namespace {

// fmt names are plain identifiers, so "{global.x}" is rewritten to this prefix before formatting.
constexpr std::string_view GlobalPrefix = "global.";
constexpr std::string_view MangledGlobalPrefix = "__global__";

// Positional fields would pick whichever variable happens to be first, so only names are allowed.
std::string PrepareFields(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] != '{') continue;
        if (i + 1 < text.size() && text[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (!std::isalpha(static_cast<unsigned char>(next)) && next != '_') {
            throw fmt::format_error("a field needs a variable name");
        }
        if (text.substr(i + 1).starts_with(GlobalPrefix)) {
            out += MangledGlobalPrefix;
            // Leaves i on the dot, so the loop goes on with the variable's own name:
            // "{global.size:.2f}" becomes "{__global__size:.2f}", with the format spec untouched.
            i += GlobalPrefix.size();
        }
    }
    return out;
}

void Push(fmt::dynamic_format_arg_store<fmt::format_context>& store, const std::string& name,
          const SmartVariable& value) {
    // The visit hands fmt the concrete type, so a numeric spec works on a number and fails on a
    // text. The store copies the argument's name, which lets SmartFormat pass a temporary string.
    std::visit([&](const auto& v) { store.push_back(fmt::arg(name.c_str(), v)); }, value);
}

// Each broken text is reported once, not on every frame that shows it.
void WarnOnce(std::set<std::string>& seen, const std::string& key, std::string_view message) {
    if (seen.insert(key).second) log::Warn("{}", message);
}

std::string Normalize(std::string_view locale) {
    // Cuts at the first separator, then lowercases: "ja_JP.UTF-8" and "JA-jp" both give "ja".
    // Without a separator, end is npos and the whole name is kept.
    const auto end = locale.find_first_of("._@-");
    std::string out(locale.substr(0, end));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

// The version rises even when the new value equals the old one, so a reader comparing versions may
// refresh without a visible change.
void VariableGroup::Set(const std::string& name, SmartVariable value) {
    values_[name] = std::move(value);
    ++version_;
}

// The pointer stays valid across later Set calls, because map nodes do not move and Set never
// erases; it then shows the newer value. It is null for an unknown name.
const SmartVariable* VariableGroup::Find(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

std::string SmartFormat(std::string_view text, const VariableGroup& global, const LocalVariables& local) {
    // Plain text skips building the argument store. A lone closing brace still has to go through
    // fmt, since "}}" must come out as "}".
    if (text.find_first_of("{}") == std::string_view::npos) return std::string(text);

    fmt::dynamic_format_arg_store<fmt::format_context> args;
    for (const auto& [name, value] : local) Push(args, name, value);
    for (const auto& [name, value] : global.All()) {
        // Each global gets its mangled name, so "{global.x}" reaches it even when a local x
        // exists. The bare name is added only if no local has taken it.
        Push(args, std::string(MangledGlobalPrefix) + name, value);
        if (!local.contains(name)) Push(args, name, value);
    }
    try {
        return fmt::vformat(PrepareFields(text), args);
    } catch (const fmt::format_error& e) {
        static std::set<std::string> warned;
        std::string raw(text);
        WarnOnce(warned, raw, fmt::format("strings: cannot format \"{}\": {}", raw, e.what()));
        return raw;
    }
}

// The member initializers must set dir_ before the body calls Load, which reads it. When the
// locale is the fallback itself, current_ stays empty and lookups go straight to fallback_, so the
// files are not loaded twice.
StringTables::StringTables(std::filesystem::path stringsDir, std::string locale)
    : dir_(std::move(stringsDir)), locale_(std::move(locale)) {
    fallback_ = Load(FallbackLocale);
    if (locale_ != FallbackLocale) current_ = Load(locale_);
}

// Only current_ is replaced; the fallback tables and the global variables survive a switch. The
// locale is not checked against IsSupported: one without a directory gives empty tables and a
// warning, and its texts then come from the fallback.
void StringTables::SetLocale(std::string locale) {
    if (locale == locale_) return;
    locale_ = std::move(locale);
    current_ = locale_ == FallbackLocale ? LocaleTables{} : Load(locale_);
}

namespace {

// The whole file, or nothing (with the reason) when it is not a readable regular file.
std::optional<std::string> ReadTableFile(const std::filesystem::path& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = ec ? ec.message() : "not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), {});
    } catch (const std::exception& e) {
        why = e.what();
        return std::nullopt;
    }
    // A file that could not be opened has its fail bit set without end-of-file and is caught here.
    // The buffer iterators do not set stream flags themselves, so an opened but empty file passes
    // as an empty text and is left for the JSON parser to reject.
    if (!in && !in.eof()) {
        why = "cannot be read";
        return std::nullopt;
    }
    return text;
}

}  // namespace

StringTables::LocaleTables StringTables::Load(const std::string& locale) const {
    LocaleTables tables;
    const auto dir = dir_ / locale;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) {
        log::Warn("strings: no tables for locale '{}' in {}: {}", locale, dir.string(), ec.message());
        return tables;
    }
    // Every failure is per file: one bad table never keeps the others (or the game) from loading.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) {
            log::Warn("strings: listing {} failed: {}", dir.string(), ec.message());
            break;
        }
        const auto& path = it->path();
        if (path.extension() != ".json") continue;
        std::string why;
        const auto text = ReadTableFile(path, why);
        if (!text) {
            log::Warn("strings: cannot read {}: {}", path.string(), why);
            continue;
        }
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(*text);
        } catch (const nlohmann::json::exception& e) {
            log::Warn("strings: {} is not valid JSON: {}", path.string(), e.what());
            continue;
        }
        if (!json.is_object()) {
            log::Warn("strings: {} is not an object of key -> text", path.string());
            continue;
        }
        // The table is created only after the file has been read, parsed and found to be an
        // object, so a rejected file leaves no entry. The file name without its extension becomes
        // the table name.
        Table& table = tables[path.stem().string()];
        for (const auto& [key, value] : json.items()) {
            if (value.is_string()) {
                table.emplace(key, value.get<std::string>());
            } else {
                log::Warn("strings: {} key '{}' is not a text", path.string(), key);
            }
        }
    }
    return tables;
}

// The fallback works per key, not per table: if the current locale has the table but lacks the
// key, the search goes on in the fallback's table of the same name.
std::optional<std::string> StringTables::GetRaw(std::string_view table, std::string_view key) const {
    for (const LocaleTables* tables : {&current_, &fallback_}) {
        const auto t = tables->find(table);
        if (t == tables->end()) continue;
        const auto entry = t->second.find(key);
        if (entry != t->second.end()) return entry->second;
    }
    return std::nullopt;
}

std::string StringTables::GetLocalizedString(std::string_view table, std::string_view key,
                                             const LocalVariables& local) const {
    auto raw = GetRaw(table, key);
    if (!raw) {
        // One set serves all instances and locales, so a missing table and key pair is reported
        // once per run, naming the locale in use at that time.
        static std::set<std::string> warned;
        std::string missing = fmt::format("{}/{}", table, key);
        WarnOnce(warned, missing,
                 fmt::format("strings: no text for {} in '{}' or '{}'", missing, locale_, FallbackLocale));
        return missing;
    }
    return SmartFormat(*raw, global_, local);
}

// An explicit flag ends the search even when its language is not supported: "fr" gives "en"
// without a look at the environment. An empty flag counts as not given.
std::string StringTables::DetectLocale(std::optional<std::string> flagValue) {
    if (flagValue && !flagValue->empty()) {
        std::string locale = Normalize(*flagValue);
        return IsSupported(locale) ? locale : FallbackLocale;
    }
    // LANGUAGE is a priority list ("ja:en"); its first supported entry wins.
    const std::string language = EnvValue("LANGUAGE");
    // For "fr:ja", start 0 and end 2 give "fr", which is skipped; then start 3 and end 5 give
    // "ja". After the last entry, start lies past the size and the loop ends. If no entry is
    // supported, the variables below still get their turn.
    for (size_t start = 0; start < language.size();) {
        const size_t end = std::min(language.find(':', start), language.size());
        std::string locale = Normalize(std::string_view(language).substr(start, end - start));
        if (IsSupported(locale)) return locale;
        start = end + 1;
    }
    // The first locale variable that is set decides, as in POSIX.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string value = EnvValue(name);
        if (value.empty()) continue;
        std::string locale = Normalize(value);
        // An unsupported value stops here instead of trying the next variable: LC_ALL=fr_FR with
        // LANG=ja_JP gives "en".
        return IsSupported(locale) ? locale : FallbackLocale;
    }
    return FallbackLocale;
}

bool StringTables::IsSupported(std::string_view locale) {
    return locale == "en" || locale == "ja";
}

}  // namespace quill::platform
