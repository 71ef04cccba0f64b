// The stored name and its default.
#include "pet/condition/name.h"

#include "foundation/my_localized_table.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"

namespace quill {

std::string Name::GetName() {
    MyLocalizedTable* tables = MyLocalizedTable::Inst();
    const std::string fallback =
        tables ? tables->myCommonTable.GetLocalizedString("Rabbit") : std::string("Rabbit");
    // Not HasKey: a name stored as another kind reads as absent, so the default applies rather than "".
    return PlayerPrefs::GetString(PlayerPrefsKeys::name, fallback);
}

}  // namespace quill
