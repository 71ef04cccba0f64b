// Booleans, date-times, names, lists and dictionaries on the settings store.
#include "foundation/player_prefs_utils.h"

#include <charconv>

#include "foundation/base64.h"
#include "foundation/nrbf.h"
#include "foundation/player_prefs.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace quill {
namespace {

// Converts booleans, date-times and enumeration collections to the integers and texts the settings
// store holds, and back. The header's templates turn enumerations into 32-bit integers and call
// the plain functions here, which wrap the MS-NRBF message in Base64 or unwrap it. Parsing
// failures travel up as std::nullopt until a loader logs them and falls back.
std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number: "12x" stops before the end, an empty text or a leading
    // space is an error, and so is a value beyond 64 bits.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Stored texts copied by hand often gain a line break; white space is not part of Base64.
std::string_view TrimWhiteSpace(std::string_view text) {
    constexpr std::string_view Space = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(Space);
    // Without this, substr would be given npos and throw for an empty or all-blank text.
    if (first == std::string_view::npos) return {};
    // For "  AB\n", first is 2 and the last match is 3, so the length is 3 - 2 + 1 = 2.
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

}  // namespace

bool PlayerPrefsUtils::LoadBool(const std::string& key, bool defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void PlayerPrefsUtils::SaveBool(const std::string& key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

platform::DateTime PlayerPrefsUtils::LoadDateTime(const std::string& key, platform::DateTime defaultValue) {
    // An absent key is normal; its empty text would otherwise fail to parse and be logged as an
    // error.
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    const std::string text = PlayerPrefs::GetString(key);
    auto packed = ParseInt64(text);
    if (!packed) {
        platform::log::Error("PlayerPrefsUtils: \"{}\" holds \"{}\", not a date-time; using the default", key,
                             text);
        return defaultValue;
    }
    return platform::DateTime::FromBinary(*packed, platform::World::Current()->Clock());
}

void PlayerPrefsUtils::SaveDateTime(const std::string& key, platform::DateTime value) {
    PlayerPrefs::SetString(key, std::to_string(value.ToBinary(platform::World::Current()->Clock())));
}

// This and the two functions below let the header's templates reach the store without including
// player_prefs.h.
bool PlayerPrefsUtils::HasKey(const std::string& key) {
    return PlayerPrefs::HasKey(key);
}
std::string PlayerPrefsUtils::GetText(const std::string& key) {
    return PlayerPrefs::GetString(key);
}
void PlayerPrefsUtils::SetText(const std::string& key, const std::string& text) {
    PlayerPrefs::SetString(key, text);
}

void PlayerPrefsUtils::LogUnknownName(const std::string& key, const std::string& text) {
    platform::log::Error("PlayerPrefsUtils: \"{}\": requested value '{}' was not found", key, text);
}

void PlayerPrefsUtils::LogDropped(const std::string& key, std::string_view what, size_t dropped) {
    // A count of 1 ends in "entry", 3 in "entries".
    platform::log::Error("PlayerPrefsUtils: \"{}\" holds {} unknown {} entr{}; they are left out", key,
                         dropped, what, dropped == 1 ? "y" : "ies");
}

void PlayerPrefsUtils::LogInvalid(const std::string& key, std::string_view what, size_t textLength) {
    platform::log::Error("PlayerPrefsUtils: \"{}\" ({} characters) holds no valid {}; reading it as empty",
                         key, textLength, what);
}

std::string PlayerPrefsUtils::SerializeEnumList(std::string_view typeName, std::span<const int32_t> values) {
    // Whole() includes the zeros up to the capacity, so even a short list encodes 256 bytes. The
    // span points into the temporary Buffer, which lives just until this statement ends; do not
    // keep it in a variable.
    return base64::Encode(nrbf::WriteEnumList(typeName, values).Whole());
}

std::optional<std::vector<int32_t>> PlayerPrefsUtils::DeserializeEnumList(std::string_view text,
                                                                          std::string_view typeName) {
    auto bytes = base64::Decode(TrimWhiteSpace(text));
    if (!bytes) return std::nullopt;
    // The zeros that Whole() added come after the end record, where the reader ignores them.
    return nrbf::ReadEnumList(*bytes, typeName);
}

std::string PlayerPrefsUtils::SerializeEnumBoolDict(std::string_view typeName,
                                                    std::span<const std::pair<int32_t, bool>> pairs) {
    // Pairs are written in the order given; the header passes them from a std::map, so keys are
    // ascending and unique, and the reader rejects repeats.
    return base64::Encode(nrbf::WriteEnumBoolDictionary(typeName, pairs).Whole());
}

std::optional<std::vector<std::pair<int32_t, bool>>> PlayerPrefsUtils::DeserializeEnumBoolDict(
    std::string_view text, std::string_view typeName) {
    auto bytes = base64::Decode(TrimWhiteSpace(text));
    if (!bytes) return std::nullopt;
    // Keys are still raw integers here; StoredShape drops and counts those outside the
    // enumeration.
    return nrbf::ReadEnumBoolDictionary(*bytes, typeName);
}

}  // namespace quill
