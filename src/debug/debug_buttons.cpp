// What each debug button does.
#include "debug/debug_buttons.h"

#include "foundation/player_prefs.h"
#include "pet/condition/game_over.h"
#include "pet/condition/stomach.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "progression/love_point.h"
#include "progression/puzzle_point.h"

namespace quill {

// Connects a debug button's tap to its Act, which each subclass overrides with one action on the
// game's state. The button must sit on the same object as the component; without one, no listener
// is added.
void DebugButton::OnFirstRun() {
    // Owner-scoped: the listener goes with this component.
    if (auto* button = GetObject().GetComponent<platform::Button>())
        button->onClick.AddListener(*this, [this] { Act(); });
}

void AddPointDebugBtn::Act() {
    if (LovePoint* points = LovePoint::Inst()) points->IncreaseLovePointNum(Points);
}

void AddPuzzleDebugBtn::Act() {
    ProvidePuzzlePoint(Points);
}

void GameOverBtn::Act() {
    // The stomach drops before the game over is executed, and either step is skipped alone if its
    // singleton is absent.
    if (Stomach* stomach = Stomach::Inst()) stomach->DecreaseStomachNum(StomachDrop);
    if (GameOver* over = GameOver::Inst()) over->ExecuteGameOver();
}

void ResetBtn::Act() {
    platform::log::Info("Debug: every stored key is deleted");
    PlayerPrefs::DeleteAll();
    // Save follows DeleteAll so that the emptied store is what gets saved.
    PlayerPrefs::Save();
}

}  // namespace quill
