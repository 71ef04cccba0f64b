// Opening: the first-run story: the store wiped, ten typewriter messages, the rabbit named and born.
#pragma once

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill {

class MessageDialog;
class NameInput;

class Opening : public platform::SingletonComponent<Opening> {
public:
    platform::Template nameInputTemplate;
    platform::Template messageDialogTemplate;
    platform::Ref<NameInput> nameInput;          // held while the name is asked for
    platform::Ref<MessageDialog> messageDialog;  // held across the messages; empty once it is gone
    platform::Object* rabbitDefaultPosition = nullptr;
    bool IsPlayingOpening = false;

    platform::Routine Play();
    static bool IsOpeningCompleted();
    // False when the store is read-only: the opening would wipe it and could save nothing.
    static bool MayStartNewGame();
    static void Save();
    // A new game: keeps a copy of the old store (settings.db.before-new-game-<unix time>), deletes every
    // stored key and saves, and brings every component that read the old game at start-up back to the new
    // one's defaults (stats, love points, worn items, size, labels, header, camera bounds), so no old value
    // is shown or written back later. False, with nothing wiped, when the copy could not be made.
    static bool WipeStore();

protected:
    void OnFirstRun() override;

private:
    platform::Routine FirstRun();
    platform::Routine ShowMessage(int number);
};

}  // namespace quill
