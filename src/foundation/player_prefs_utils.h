// Encodings on the settings store for values it cannot hold directly: booleans, date-times, enumeration
// values by name (item keys), lists of enumeration values and dictionaries from an enumeration to booleans.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/stored_enum.h"
#include "platform/enum/enum_names.h"
#include "platform/time/date_time.h"

namespace quill {

// Dictionaries are ordered maps: the one stored dictionary (puzzle progress) is only ever looked up by
// key, and a sorted map makes the stored text depend on the contents alone.
//
// None of the writers flushes the store; its own flush makes them durable. Reads of texts the game never
// writes (malformed date-times, lists or dictionaries) log an error and give the caller's default.
class PlayerPrefsUtils {
public:
    // Stored as 1 or 0; only exactly 1 reads as true.
    static bool LoadBool(const std::string& key, bool defaultValue);
    static void SaveBool(const std::string& key, bool value);

    // Stored as the decimal text of the packed 64-bit form; a local time comes back as the same instant in
    // the device's time zone at the moment of reading.
    static platform::DateTime LoadDateTime(const std::string& key, platform::DateTime defaultValue);
    static void SaveDateTime(const std::string& key, platform::DateTime value);

    // Stored as the value's name (item keys), or the empty text for none; names are read ignoring case, and
    // a text that names no value is logged and reads as none.
    template <platform::NamedEnum E>
    static std::optional<E> LoadEnumByName(const std::string& key) {
        const std::string text = GetText(key);
        if (text.empty()) return std::nullopt;
        auto value = platform::ParseEnum<E>(text, true);
        if (!value) LogUnknownName(key, text);
        return value;
    }
    template <platform::NamedEnum E>
    static void SaveEnumByName(const std::string& key, std::optional<E> value) {
        SetText(key, value ? std::string(platform::EnumName(*value)) : std::string());
    }
    template <platform::NamedEnum E>
    static void SaveEnumByName(const std::string& key, E value) {
        SaveEnumByName(key, std::optional<E>(value));
    }

    template <StorableEnum T>
    static void SaveList(const std::string& key, const std::vector<T>& list) {
        SetText(key, Serialize(list));
    }
    // An absent key gives an empty list.
    template <StorableEnum T>
    static std::vector<T> LoadList(const std::string& key) {
        return LoadStored<std::vector<T>>(key, "list");
    }

    template <StorableEnum K>
    static void SaveDict(const std::string& key, const std::map<K, bool>& dict) {
        SetText(key, Serialize(dict));
    }
    // An absent key gives an empty dictionary.
    template <StorableEnum K>
    static std::map<K, bool> LoadDict(const std::string& key) {
        return LoadStored<std::map<K, bool>>(key, "dictionary");
    }

    // Base64 of the whole serializer buffer holding the MS-NRBF message.
    template <StorableEnum T>
    static std::string Serialize(const std::vector<T>& list) {
        std::vector<int32_t> values;
        values.reserve(list.size());
        for (T v : list) values.push_back(static_cast<int32_t>(v));
        return SerializeEnumList(StoredEnum<T>::typeName, values);
    }
    template <StorableEnum K>
    static std::string Serialize(const std::map<K, bool>& dict) {
        std::vector<std::pair<int32_t, bool>> pairs;
        pairs.reserve(dict.size());
        for (const auto& [k, v] : dict) pairs.emplace_back(static_cast<int32_t>(k), v);
        return SerializeEnumBoolDict(StoredEnum<K>::typeName, pairs);
    }

    // T is std::vector<E> or std::map<K, bool>. std::nullopt when the text (white space around it
    // aside) is not Base64 of a valid message whose root is a T. Values outside the enumeration are
    // dropped, and counted in `dropped` when given; the valid entries are kept.
    template <typename T>
    static std::optional<T> Deserialize(std::string_view text, size_t* dropped = nullptr);

private:
    template <typename E>
    static bool InRange(int32_t value) {
        return value >= 0 && value < StoredEnum<E>::count;
    }

    template <typename T>
    static T LoadStored(const std::string& key, std::string_view what) {
        if (!HasKey(key)) return T{};
        auto text = GetText(key);
        size_t dropped = 0;
        if (auto value = Deserialize<T>(text, &dropped)) {
            if (dropped > 0) LogDropped(key, what, dropped);
            return *std::move(value);
        }
        LogInvalid(key, what, text.size());
        return T{};
    }

    static bool HasKey(const std::string& key);
    static std::string GetText(const std::string& key);
    static void SetText(const std::string& key, const std::string& text);
    static void LogInvalid(const std::string& key, std::string_view what, size_t textLength);
    static void LogUnknownName(const std::string& key, const std::string& text);
    static void LogDropped(const std::string& key, std::string_view what, size_t dropped);

    static std::string SerializeEnumList(std::string_view typeName, std::span<const int32_t> values);
    static std::optional<std::vector<int32_t>> DeserializeEnumList(std::string_view text,
                                                                   std::string_view typeName);
    static std::string SerializeEnumBoolDict(std::string_view typeName,
                                             std::span<const std::pair<int32_t, bool>> pairs);
    static std::optional<std::vector<std::pair<int32_t, bool>>> DeserializeEnumBoolDict(
        std::string_view text, std::string_view typeName);

    template <typename T>
    struct StoredShape : std::false_type {};
    template <StorableEnum E>
    struct StoredShape<std::vector<E>> : std::true_type {
        static std::optional<std::vector<E>> Read(std::string_view text, size_t& dropped) {
            auto values = DeserializeEnumList(text, StoredEnum<E>::typeName);
            if (!values) return std::nullopt;
            std::vector<E> list;
            list.reserve(values->size());
            for (int32_t v : *values) {
                if (InRange<E>(v)) {
                    list.push_back(static_cast<E>(v));
                } else {
                    ++dropped;
                }
            }
            return list;
        }
    };
    template <StorableEnum K>
    struct StoredShape<std::map<K, bool>> : std::true_type {
        static std::optional<std::map<K, bool>> Read(std::string_view text, size_t& dropped) {
            auto pairs = DeserializeEnumBoolDict(text, StoredEnum<K>::typeName);
            if (!pairs) return std::nullopt;
            std::map<K, bool> dict;
            for (const auto& [k, v] : *pairs) {
                if (InRange<K>(k)) {
                    dict.emplace(static_cast<K>(k), v);
                } else {
                    ++dropped;
                }
            }
            return dict;
        }
    };
};

template <typename T>
std::optional<T> PlayerPrefsUtils::Deserialize(std::string_view text, size_t* dropped) {
    static_assert(StoredShape<T>::value, "stored lists are std::vector<E>, dictionaries std::map<K, bool>");
    size_t count = 0;
    auto value = StoredShape<T>::Read(text, count);
    if (dropped) *dropped = count;
    return value;
}

}  // namespace quill
