// The opening, step by step.
#include "garden_ui/opening.h"

#include <string>

#include "foundation/my_localized_table.h"
#include "foundation/opening_record.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "foundation/time_util.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/message_dialog.h"
#include "garden_ui/name_input.h"
#include "garden_ui/player_camera.h"
#include "garden_ui/size_ui.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/condition/birth.h"
#include "pet/condition/feeling.h"
#include "pet/condition/name.h"
#include "pet/condition/size.h"
#include "pet/condition/stomach.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "progression/level.h"
#include "progression/level_ui.h"
#include "progression/love_point.h"
#include "services/event_log.h"
#include "services/local_push_notification.h"

namespace quill {

using platform::Routine;
using platform::Wait;

bool Opening::IsOpeningCompleted() {
    return OpeningRecord::IsCompleted();
}

// Flushed at once: losing this flag would replay the opening, and the opening wipes the store.
void Opening::Save() {
    OpeningRecord::WriteCompleted();
}

void Opening::OnFirstRun() {
    StartRoutine(FirstRun());
}

// The opening wipes the store: it never runs over a store that cannot be written.
bool Opening::MayStartNewGame() {
    const platform::SettingsStore& store = PlayerPrefs::Store();
    if (store.IsReadOnly()) {
        platform::log::Error("Opening: the settings cannot be written ({}); not starting a new game",
                             store.ReadOnlyReason());
        return false;
    }
    return true;
}

Routine Opening::FirstRun() {
    switch (OpeningRecord::Read()) {
        case OpeningRecord::State::Completed:
            break;
        case OpeningRecord::State::FlagLost: {
            const platform::SettingsStore& store = PlayerPrefs::Store();
            const std::string flag(PlayerPrefsKeys::openingIsCompleted);
            platform::log::Error(
                "Opening: a birth is stored but the completion flag is {}; the opening counts as done{}",
                store.WasUnreadable(flag) ? "unreadable"
                : store.HasKey(flag)      ? "not the form of true"
                                          : "missing",
                store.IsReadOnly() ? "" : " and its flag is written again");
            if (!store.IsReadOnly()) OpeningRecord::WriteCompleted();
            break;
        }
        case OpeningRecord::State::NotPlayed:
            if (MayStartNewGame()) co_await Play();
            break;
    }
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
    if (MessageDialog* dialog = messageDialog.Get()) co_await dialog->ConfigureMessageUI(text);
}

bool Opening::WipeStore() {
    // Even a wrong decision to start over loses nothing: the old store is kept beside the new one.
    platform::SettingsStore& store = PlayerPrefs::Store();
    const auto copy = store.KeepCopy(fmt::format(".before-new-game-{}", TimeUtil::GetTodaysUnixTime()));
    if (!copy) {
        platform::log::Error("Opening: the old settings could not be copied; not starting a new game");
        return false;
    }
    if (!copy->empty()) platform::log::Info("Opening: the old settings were copied to {}", copy->string());
    // What components hold in memory goes back to the defaults first, so nothing old is written back
    // later; their savers' writes go with the wipe.
    if (Stomach* stomach = Stomach::TryInst()) stomach->ResetStomachNum();
    if (Feeling* feeling = Feeling::TryInst()) feeling->ResetFeelingNum();
    if (LovePoint* love = LovePoint::TryInst()) love->ResetLovePointNum();
    if (Level* level = Level::TryInst()) level->ResetLevelNum();
    if (Body* body = Body::TryInst()) {
        body->HideBowTie();
        body->HideRing();
    }
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    // Then what was worked out from the old birth time and name at start-up.
    if (Size* size = Size::TryInst()) size->ReflectScale();
    if (SizeUI* sizeUi = SizeUI::TryInst()) sizeUi->ShowForAge();
    if (BirthUI* birth = BirthUI::TryInst()) birth->DisplayBirth();
    if (PlayerCamera* camera = PlayerCamera::TryInst()) camera->ChooseDollyBounds();
    if (LevelUI* level = LevelUI::TryInst()) level->SetupLevelandNameText(0);
    return true;
}

Routine Opening::Play() {
    IsPlayingOpening = true;
    // Stopped part way (its dialog gone, the opening disabled), the opening lets the rabbit go and takes
    // its dialogs with it; it plays again at the next start, as its flag is not saved.
    platform::Defer stopped{[this] {
        IsPlayingOpening = false;
        if (MessageDialog* d = messageDialog.Get()) platform::Destroy(&d->GetObject());
        if (NameInput* n = nameInput.Get()) platform::Destroy(&n->GetObject());
        messageDialog.Reset();
        nameInput.Reset();
    }};
    if (Brain* brain = Brain::TryInst()) StartRoutine(brain->NotifyCommand(CommandKey::OpeningWait));
    Body* body = Body::TryInst();
    if (body && rabbitDefaultPosition) body->Teleport(rabbitDefaultPosition->GetTransform().Position());
    if (PlayerCamera* camera = PlayerCamera::TryInst()) camera->MoveToDefaultPosition(0.0f);
    if (body) body->Appear();
    if (!WipeStore()) co_return;
    co_await Wait::Seconds(1.5);

    // Held as a Ref: the waits below may outlive the dialog.
    if (platform::Object* dialog =
            GetObject().Manager().Instantiate(messageDialogTemplate, PageLayer(GetObject())))
        messageDialog = dialog->GetComponent<MessageDialog>();
    for (int k = 1; k <= 5; ++k) co_await ShowMessage(k);
    // The reminders need the player's permission; the opening goes on without waiting for the answer.
    if (LocalPushNotification* push = LocalPushNotification::TryInst()) push->StartRequestAuthorization();
    co_await ShowMessage(6);

    platform::Object* input = GetObject().Manager().Instantiate(nameInputTemplate, PageLayer(GetObject()));
    nameInput = input ? input->GetComponent<NameInput>() : nullptr;
    if (NameInput* asking = nameInput.Get()) co_await asking->ShowNameInput();
    nameInput.Reset();

    if (LevelUI* level = LevelUI::TryInst()) level->SetupLevelandNameText(0);
    MyLocalizedTable::SetGlobalVariable("name", platform::SmartVariable(Name::GetName()));
    for (int k = 7; k <= 10; ++k) co_await ShowMessage(k);

    Birth::MakeBirth();
    if (BirthUI* birth = BirthUI::TryInst()) birth->DisplayBirth();
    IsPlayingOpening = false;
    Save();
    EventLog::Analytics("opening_completed");
    // The guard removes the dialog.
}

}  // namespace quill
