// The game's view of the settings store: static accessors on the live world's store.
#pragma once

#include <string>
#include <string_view>

#include "platform/store/settings_store.h"

namespace quill {

// Gives static access to saved settings, so callers hold no object: each call works on the store
// of the world current at that time.
class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    // Takes 64 bits although GetInt returns int; a value beyond the range of int has to be read
    // back with GetInt64.
    static void SetInt(std::string_view key, int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, const std::string& value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    static platform::SettingsStore& Store();
};

}  // namespace quill
