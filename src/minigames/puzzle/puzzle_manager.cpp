// Spending piece points, laying out the obtained pieces, and judging and paying a cleared puzzle.
#include "minigames/puzzle/puzzle_manager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "audio/music_player.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "foundation/scene_changer.h"
#include "garden_ui/dialog_canvas.h"
#include "garden_ui/item_dialog.h"
#include "minigames/puzzle/clear_particle.h"
#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/piece_board.h"
#include "minigames/puzzle/scroll_controller.h"
#include "platform/log/log.h"
#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/sdk/analytics.h"
#include "platform/time/date_time.h"
#include "platform/ui/button.h"
#include "platform/ui/text_label.h"
#include "progression/item_manager.h"
#include "services/event_log.h"

namespace quill {

using Keys = PlayerPrefsKeys;

// Runs one visit to the puzzle scene, from the stored state to the paid clear. OnFirstRun builds
// the stored puzzle's content, turns piece points into pieces, splits the obtained pieces between
// board and strip, and starts a delayed judgement. The store carries the state between visits: in
// the progress map a missing key is a piece not obtained, false one still in the strip, true one
// placed on the board. JudgeGameClear compares the placed count with the total and, once per
// visit, moves on to the next puzzle, stores a reward, empties the progress and shows the dialog.
std::vector<PieceKey> PuzzleManager::AllPieceKeys() {
    std::vector<PieceKey> keys;
    for (int32_t i = 0; i < PieceKeyCount; ++i) keys.push_back(static_cast<PieceKey>(i));
    return keys;
}

// The cap applies to the reading alone, so a surplus disappears at the first purchase: a stored 45
// reads as 30, and buying 16 pieces writes back 14.
int PuzzleManager::GetMyPiecePoint() {
    return std::min(PlayerPrefs::GetInt(Keys::myPiecePoint, 0), MaxPiecePoint);
}

void PuzzleManager::SetMyPiecePoint(int value) {
    PlayerPrefs::SetInt(Keys::myPiecePoint, std::max(value, 0));
    PlayerPrefs::Save();
}

// With 5 templates, a stored 3 shows 3, while 4, 7 and -1 all show 0.
int PuzzleManager::ShownPuzzleId(int storedId, int templateCount) {
    // The last template is never shown: with one template, that one repeats.
    return storedId >= 0 && storedId < templateCount - 1 ? storedId : 0;
}

int PuzzleManager::LoadCurrentPuzzleId() const {
    return PlayerPrefs::GetInt(Keys::currentPuzzleContentId, 0);
}

void PuzzleManager::ResetCurrentPuzzleId() const {
    PlayerPrefs::SetInt(Keys::currentPuzzleContentId, 0);
    PlayerPrefs::Save();
}

// Stops at the last index, which ShownPuzzleId turns into 0 on the next visit: with 5 templates,
// clearing puzzle 3 stores 4 and the next start shows 0. There is no Save here; JudgeGameClear
// flushes the new id together with the emptied progress.
void PuzzleManager::AddCurrentPuzzleId() const {
    const int id = LoadCurrentPuzzleId();
    if (id < static_cast<int>(puzzleContents.size()) - 1)
        PlayerPrefs::SetInt(Keys::currentPuzzleContentId, id + 1);
}

PuzzleManager::Progress PuzzleManager::GetMyPuzzleProgress() {
    return PlayerPrefsUtils::LoadDict<PieceKey>(Keys::myPuzzleProgress);
}

void PuzzleManager::SaveMyPuzzleProgress(const Progress& progress) {
    PlayerPrefsUtils::SaveDict(Keys::myPuzzleProgress, progress);
    PlayerPrefs::Save();
}

// The map is keyed by piece alone, with no puzzle id in it, so it has to be emptied whenever the
// puzzle changes, or the next one would start with this one's pieces.
void PuzzleManager::ResetMyPuzzleProgress() {
    SaveMyPuzzleProgress({});
}

void PuzzleManager::ChangePieceProgressAsTrue(PieceKey key) {
    Progress progress = GetMyPuzzleProgress();
    progress[key] = true;
    SaveMyPuzzleProgress(progress);
}

// Tests for the key and not its value: a piece stored as false is already obtained and must not be
// bought twice.
std::vector<PieceKey> PuzzleManager::GetUnobtainedPieceKeys() const {
    const Progress progress = GetMyPuzzleProgress();
    std::vector<PieceKey> keys;
    for (PieceKey key : allPieceKeys) {
        if (!progress.contains(key)) keys.push_back(key);
    }
    return keys;
}

// The world's random source rather than a fresh clock-seeded one: a seeded run (a test, a script) repeats
// its purchases and strip, and an ordinary run is seeded afresh at start.
template <typename T>
std::vector<T> PuzzleManager::RandomOrder(std::vector<T> items) {
    platform::Random& random = GetWorld().Rng();
    // Sort keys can repeat, and the stable sort then keeps the incoming order: A, B, C with keys
    // 2, 0, 2 come out as B, A, C. An empty list draws no numbers.
    const int n = static_cast<int>(items.size());
    std::vector<std::pair<int, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items) keyed.emplace_back(random.Range(0, n), item);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].second;
    return items;
}

// Charges for the pieces really added, not for the points offered: 20 points with 3 pieces left
// buy 3 and keep 17, and 5 points with 16 left buy 5 and keep 0. With nothing left to buy it
// returns before any write, so the points stay.
void PuzzleManager::AddPieceKeysByUsingPiecePointToMyPieceProgress(
    int piecePoint, std::vector<PieceKey> unobtainedPieceKeys) {
    if (unobtainedPieceKeys.empty()) return;
    const std::vector<PieceKey> ordered = RandomOrder(std::move(unobtainedPieceKeys));
    Progress progress = GetMyPuzzleProgress();
    const int wanted = std::max(piecePoint, 1);
    int count = 0;
    for (PieceKey key : ordered) {
        // False marks the piece as obtained but not yet placed, which sends it to the strip.
        progress[key] = false;
        if (++count >= wanted) break;
    }
    // Both in one flush: the pieces are never bought without the points being spent, or the reverse.
    PlayerPrefsUtils::SaveDict(Keys::myPuzzleProgress, progress);
    SetMyPiecePoint(GetMyPiecePoint() - count);
}

// Destroys the unobtained pieces, and any object without a Piece, so the purchase has to be stored
// before this runs. numOfAllPieces was counted earlier and still includes the destroyed ones, as
// the puzzle is complete only with all of them.
std::vector<platform::Object*> PuzzleManager::GetPlayablePieces() {
    const Progress progress = GetMyPuzzleProgress();
    std::vector<platform::Object*> playable;
    for (const auto& ref : allPieces) {
        platform::Object* o = ref.Get();
        if (!o) continue;
        Piece* piece = o->GetComponent<Piece>();
        if (piece && progress.contains(piece->GetPieceKey())) {
            playable.push_back(o);
        } else {
            platform::Destroy(o);
        }
    }
    return playable;
}

// Expects pieces from GetPlayablePieces, which lets through only live objects with a Piece; the
// component is used here without a check.
void PuzzleManager::MovePlayablePiecesToScroll(std::vector<platform::Object*> pieces) {
    const Progress progress = GetMyPuzzleProgress();
    std::vector<platform::Object*> waiting;
    for (platform::Object* o : RandomOrder(std::move(pieces))) {
        Piece* piece = o->GetComponent<Piece>();
        auto it = progress.find(piece->GetPieceKey());
        if (it != progress.end() && it->second) {
            piece->MakesCompleted(true);
        } else {
            waiting.push_back(o);
        }
    }
    if (ScrollController* strip = scrollController.Get()) {
        strip->SetPiecesAsChild(waiting);
        // Only after the strip is filled: before that every slot is empty and would be destroyed.
        strip->RemoveEmptyPieceWrap();
    }
}

void PuzzleManager::SetPieceAsPieceBoardChild(platform::Object& piece) {
    if (PuzzleContent* content = puzzleContent.Get()) content->SetPieceAsChild(piece);
}

void PuzzleManager::UpdatePeaceProgressText() {
    if (platform::TextLabel* label = peaceProgressText.Get()) {
        label->SetText(fmt::format(ProgressFormat, CompletedPieceCount, numOfAllPieces));
    }
}

void PuzzleManager::OnSingletonCreate() {
    if (platform::Button* button = closeBtn.Get()) button->onClick.AddListener(*this, [this] { Close(); });
    if (ClearParticle* effect = particle.Get()) effect->Stop();
}

void PuzzleManager::OnFirstRun() {
    if (MusicPlayer* player = MusicPlayer::Inst()) {
        StartRoutine(player->PlayMainBgm(MusicPlayer::BgmType::VelmoraCinematicPianoLights));
    }
    if (puzzleContents.empty()) {
        platform::log::Error("The puzzle scene has no puzzle contents");
        return;
    }
    const int stored = LoadCurrentPuzzleId();
    const int id = ShownPuzzleId(stored, static_cast<int>(puzzleContents.size()));
    // A stored last index is the normal state after clearing the last shown puzzle, so it wraps to
    // 0 without a warning.
    if (id != stored) {
        // Past the last index is never stored by this game: a damaged or foreign value starts the list again.
        if (stored != static_cast<int>(puzzleContents.size()) - 1) {
            platform::log::Warn("Stored puzzle id {} is outside the {} puzzles; starting again at 0", stored,
                                puzzleContents.size());
        }
        // The store must agree with what is shown, since AddCurrentPuzzleId and the analytics
        // below read the id from there again.
        ResetCurrentPuzzleId();
    }
    platform::Object* content =
        GetWorld().Scenes().Instantiate(puzzleContents[static_cast<size_t>(id)], puzzlePanel.Get());
    PuzzleContent* puzzle = content->GetComponent<PuzzleContent>();
    puzzleContent = puzzle;
    PieceBoard* board = puzzle ? puzzle->pieceBoard.Get() : nullptr;
    if (board) board->InitializePieces();
    allPieces.clear();
    // Content without a PuzzleContent gives an empty list and a total of 0, which JudgeGameClear
    // never takes for a clear.
    for (platform::Object* o : puzzle ? puzzle->GetAllPieces() : std::vector<platform::Object*>{}) {
        allPieces.emplace_back(o);
    }
    numOfAllPieces = static_cast<int>(allPieces.size());
    preloadedPictures.clear();

    std::vector<PieceKey> unobtained = GetUnobtainedPieceKeys();
    const int points = GetMyPiecePoint();
    // Spending comes before GetPlayablePieces reads the progress, so pieces bought in this visit
    // are kept and appear in the strip at once.
    if (points > 0) AddPieceKeysByUsingPiecePointToMyPieceProgress(points, std::move(unobtained));
    MovePlayablePiecesToScroll(GetPlayablePieces());
    EventLog::Analytics(platform::AnalyticsNames::EventSelectContent,
                        platform::AnalyticsNames::ParameterContentType,
                        fmt::format("Puzzle_{}", LoadCurrentPuzzleId()));
    UpdatePeaceProgressText();
    StartRoutine(JudgeGameClearAfterDelay());
}

// Covers a puzzle that was already complete in the store when the scene started: all its pieces go
// straight to the board and none is left in the strip to drag.
platform::Routine PuzzleManager::JudgeGameClearAfterDelay() {
    co_await platform::Wait::Seconds(FirstJudgementDelaySeconds);
    JudgeGameClear();
}

void PuzzleManager::JudgeGameClear() {
    UpdatePeaceProgressText();
    if (CompletedPieceCount == numOfAllPieces && numOfAllPieces > 0 && !IsCleared) {
        IsCleared = true;
        AddCurrentPuzzleId();
        // The next puzzle, the reward and the emptied progress reach the store in one flush: a process killed
        // at a clear either still shows the finished puzzle or has all three.
        const Item* reward = StoreClearReward();
        // The Save inside this call is the flush that carries the new id and the item as well, so
        // it must stay after both.
        ResetMyPuzzleProgress();
        PlayClearEffect();
        // A null reward means that every item is owned, or that there is no ItemManager; in the
        // second case neither dialog nor heart follows.
        if (reward) {
            ShowRewardItemDialog(*reward);
        } else if (ItemManager* items = ItemManager::TryInst()) {
            ShowRewardItemDialog(items->GetHeartItem());
            items->ProvideHeartItem(HeartLovePoint);
        }
        EventLog::Analytics("puzzle_clear");
    }
    EventLog::Analytics("puzzle_play");
}

void PuzzleManager::PlayClearEffect() {
    if (PuzzleContent* content = puzzleContent.Get()) content->ExcuteClearEffect();
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::PuzzleClear);
    if (ClearParticle* effect = particle.Get()) effect->Play();
}

const Item* PuzzleManager::GetNextRewardItem() const {
    ItemManager* items = ItemManager::TryInst();
    if (!items) return nullptr;
    const std::vector<Item::ItemKey> owned = ItemManager::GetMyItemKeys();
    for (const Item& item : items->GetAllItems()) {
        if (std::find(owned.begin(), owned.end(), item.GetItemKey()) == owned.end()) return &item;
    }
    return nullptr;
}

// The item is chosen before its key is added, because GetNextRewardItem would skip it afterwards.
// The owned keys are then read again, so that a red bow tie added just now is found.
const Item* PuzzleManager::StoreClearReward() {
    const Item* item = GetNextRewardItem();
    if (!item) return nullptr;
    ItemManager::AddMyItemKey(item->GetItemKey());
    if (!PlayerPrefsUtils::LoadBool(Keys::reviewRequestIsCompleted, false)) {
        const std::vector<Item::ItemKey> owned = ItemManager::GetMyItemKeys();
        if (std::find(owned.begin(), owned.end(), Item::ItemKey::BowTieRed) != owned.end()) {
            RecordDateTimeOfFirstItemAcquisition();
        }
    }
    return item;
}

// The early returns cost only the dialog: an item is already stored by the time this runs, and the
// heart is provided by the caller afterwards.
void PuzzleManager::ShowRewardItemDialog(const Item& item) {
    const platform::Template* tmpl = itemDialogTemplate
                                         ? itemDialogTemplate
                                         : GetWorld().GetResources().LoadTemplate(ItemDialog::ItemDialogName);
    DialogCanvas* layer = DialogCanvas::TryInst();
    if (!tmpl || !layer) {
        platform::log::Error("Puzzle: no {} to show the reward in",
                             tmpl ? "DialogCanvas" : "item dialog template");
        return;
    }
    platform::Object* dialogObject = GetWorld().Scenes().Instantiate(*tmpl, &layer->GetObject());
    ItemDialog* dialog = dialogObject->GetComponent<ItemDialog>();
    if (!dialog) {
        platform::log::Error("Puzzle: the reward dialog template has no ItemDialog");
        return;
    }
    itemDialog = dialog;
    dialog->SetItemSprite(item.GetIcon());
    if (!item.titleKey.empty()) dialog->SetItemTitle(item.GetTitle());
    StartRoutine(dialog->DelayShowDialog(RewardDialogDelaySeconds));
}

// Being static, it takes the current world for its clock; without one, no date is written.
void PuzzleManager::RecordDateTimeOfFirstItemAcquisition() {
    platform::World* world = platform::World::Current();
    if (!world) return;
    PlayerPrefsUtils::SaveDateTime(Keys::dateTimeOfFirstItemAcquisition,
                                   platform::DateTime::Now(world->Clock()));
}

void PuzzleManager::Close() {
    SceneChanger::ChangeScene(SceneType::Garden);
}

}  // namespace quill
