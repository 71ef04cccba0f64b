// The stored name and its default.
#include "pet/condition/name.h"

#include "foundation/my_localized_table.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"

namespace quill {

std::string Name::GetName() {
    // A name stored as another kind is no name: the default applies.
    if (PlayerPrefs::HasString(PlayerPrefsKeys::name)) return PlayerPrefs::GetString(PlayerPrefsKeys::name);
    MyLocalizedTable* tables = MyLocalizedTable::Inst();
    return tables ? tables->myCommonTable.GetLocalizedString("Rabbit") : std::string("Rabbit");
}

}  // namespace quill
