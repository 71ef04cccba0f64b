// Registering the rabbit's name.
#include "garden_ui/name_input.h"

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace quill {

using platform::Routine;
using platform::Wait;

Routine NameInput::ShowNameInput() {
    // The button reaches the waiting routine only through nameIsRegistered: RegisterName raises it
    // and the wait below ends.
    if (registerBtn) registerBtn->onClick.AddListener(*this, [this] { RegisterName(); });
    if (inputField) {
        inputField->characterLimit = MaxNameLength;
        inputField->ActivateInputField();
    }
    co_await Wait::UntilLocal([this] { return nameIsRegistered; });
    platform::Destroy(&GetObject());
}

void NameInput::RegisterName() {
    if (!inputField || inputField->Text().empty()) return;
    // Stored and flushed before the flag is raised, so whoever awaited the dialog can read the new
    // name from the store as soon as it resumes.
    PlayerPrefs::SetString(PlayerPrefsKeys::name, inputField->Text());
    PlayerPrefs::Save();
    nameIsRegistered = true;
}

}  // namespace quill
