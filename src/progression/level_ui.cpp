// The name-and-level label.
#include "progression/level_ui.h"

#include <algorithm>
#include <string>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "pet/condition/name.h"
#include "platform/ui/text_label.h"

namespace quill {

// Fills the label on the first run from the stored level, with an absent or negative level shown
// as 0. A later level change appears once SetupLevelandNameText is called with it.
void LevelUI::OnFirstRun() {
    SetupLevelandNameText(std::max(PlayerPrefs::GetInt(PlayerPrefsKeys::level, 0), 0));
}

void LevelUI::SetupLevelandNameText(int level) {
    if (levelText) levelText->SetText(Name::GetName() + ": Lv " + std::to_string(level));
}

}  // namespace quill
