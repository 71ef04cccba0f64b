// The opening, step by step.
#include "garden_ui/opening.h"

#include <string>

#include "foundation/my_localized_table.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/message_dialog.h"
#include "garden_ui/name_input.h"
#include "garden_ui/size_ui.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/condition/birth.h"
#include "pet/condition/name.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "progression/level_ui.h"
#include "services/event_log.h"

namespace quill {

using platform::Routine;
using platform::Wait;

bool Opening::IsOpeningCompleted() {
    return PlayerPrefsUtils::LoadBool(PlayerPrefsKeys::openingIsCompleted, false);
}

// Flushed at once: losing this flag would replay the opening, and the opening wipes the store.
void Opening::Save() {
    PlayerPrefsUtils::SaveBool(PlayerPrefsKeys::openingIsCompleted, true);
    PlayerPrefs::Save();
}

void Opening::OnFirstRun() {
    StartRoutine(FirstRun());
}

Routine Opening::FirstRun() {
    if (!IsOpeningCompleted()) co_await Play();
}

namespace {
platform::Object* PageLayer(platform::Object& fallback) {
    PageCanvas* page = PageCanvas::TryInst();
    return page ? &page->GetObject() : &fallback;
}
}  // namespace

Routine Opening::ShowMessage(int number) {
    MyLocalizedTable* tables = MyLocalizedTable::Inst();
    const std::string key = "OPENING_MESSAGE_" + std::to_string(number);
    const std::string text = tables ? tables->myOpeningTable.GetLocalizedString(key) : key;
    if (messageDialog) co_await messageDialog->ConfigureMessageUI(text);
}

Routine Opening::Play() {
    if (LevelUI* level = LevelUI::TryInst()) level->SetupLevelandNameText(0);
    IsPlayingOpening = true;
    if (Brain* brain = Brain::TryInst()) StartRoutine(brain->NotifyCommand(CommandKey::OpeningWait));
    Body* body = Body::TryInst();
    if (body && rabbitDefaultPosition) body->Teleport(rabbitDefaultPosition->GetTransform().Position());
    if (moveCameraToDefault) moveCameraToDefault(0.0f);
    if (body) body->Appear();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    co_await Wait::Seconds(1.5);

    platform::Object* dialog =
        GetObject().Manager().Instantiate(messageDialogTemplate, PageLayer(GetObject()));
    messageDialog = dialog ? dialog->GetComponent<MessageDialog>() : nullptr;
    for (int k = 1; k <= 5; ++k) co_await ShowMessage(k);
    // The reminders need the player's permission; this build has no notification service to ask yet.
    platform::log::Info("Opening: notification permission is not requested (no notification service)");
    co_await ShowMessage(6);

    platform::Object* input = GetObject().Manager().Instantiate(nameInputTemplate, PageLayer(GetObject()));
    nameInput = input ? input->GetComponent<NameInput>() : nullptr;
    if (nameInput) co_await nameInput->ShowNameInput();
    nameInput = nullptr;

    if (LevelUI* level = LevelUI::TryInst()) level->SetupLevelandNameText(0);
    MyLocalizedTable::SetGlobalVariable("name", platform::SmartVariable(Name::GetName()));
    for (int k = 7; k <= 10; ++k) co_await ShowMessage(k);

    Birth::MakeBirth();
    if (BirthUI* birth = BirthUI::TryInst()) birth->DisplayBirth();
    IsPlayingOpening = false;
    Save();
    EventLog::Analytics("opening_completed");
    if (dialog) platform::Destroy(dialog);
    messageDialog = nullptr;
}

}  // namespace quill
