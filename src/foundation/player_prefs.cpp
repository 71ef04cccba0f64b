// Static accessors on the live world's settings store.
#include "foundation/player_prefs.h"

#include "platform/scene/world.h"

namespace quill {

// Forwards every accessor to the settings store of whichever world is current at the moment of the
// call. Store() looks it up afresh each time and nothing is cached here, so a world must be
// current whenever one of these runs, and values follow the store of that world.
platform::SettingsStore& PlayerPrefs::Store() { return platform::World::Current()->Store(); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(std::string(key)); }
// A string_view need not end in a null character, so the key is copied into a std::string before
// it is handed on.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(std::string(key), defaultValue); }
int64_t PlayerPrefs::GetInt64(std::string_view key, int64_t defaultValue) {
    return Store().GetInt64(std::string(key), defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(std::string(key), defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, const std::string& defaultValue) {
    return Store().GetString(std::string(key), defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int64_t value) { Store().SetInt(std::string(key), value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(std::string(key), value); }
void PlayerPrefs::SetString(std::string_view key, const std::string& value) { Store().SetString(std::string(key), value); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(std::string(key)); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace quill
