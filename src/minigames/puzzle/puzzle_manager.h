// PuzzleManager: the puzzle scene's keeper of piece points, the stored progress of the current puzzle, the
// choice of puzzle, the completion judgement and the clear.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "minigames/puzzle/piece_key.h"
#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill::platform {
class Button;
struct Sprite;
class TextLabel;
}  // namespace quill::platform

namespace quill {

class ClearParticle;
class ItemDialog;
struct Item;
class PuzzleContent;
class ScrollController;

class PuzzleManager : public platform::SingletonComponent<PuzzleManager> {
public:
    static constexpr int MaxPiecePoint = 30;
    static constexpr int HeartLovePoint = 200;
    static constexpr double FirstJudgementDelaySeconds = 1.0;
    static constexpr float RewardDialogDelaySeconds = 1.5f;
    // Placed pieces of all pieces, as "5/16".
    static constexpr const char* ProgressFormat = "{0}/{1}";

    using Progress = std::map<PieceKey, bool>;

    // Set by the scene's assembly.
    std::vector<platform::Template> puzzleContents;
    platform::Ref<platform::Object> puzzlePanel;
    platform::Ref<ScrollController> scrollController;
    platform::Ref<ClearParticle> particle;
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::TextLabel> peaceProgressText;
    // The reward dialog's template; null: the "ItemDialog" registered by the shared dialogs.
    const platform::Template* itemDialogTemplate = nullptr;
    // The shown puzzle's pictures, decoded while the scene is built (beside the window's opening on a
    // windowed start) rather than in the first frame; let go once the content holds them.
    std::vector<std::shared_ptr<platform::Sprite>> preloadedPictures;

    // Set at run time.
    platform::Ref<PuzzleContent> puzzleContent;
    std::vector<platform::Ref<platform::Object>> allPieces;
    int numOfAllPieces = 0;
    int CompletedPieceCount = 0;
    platform::Ref<ItemDialog> itemDialog;
    const std::vector<PieceKey> allPieceKeys = AllPieceKeys();
    // This visit's clear has been paid: a later judgement in the same visit (the start-up one and the one
    // after the last piece's bounce can both find the puzzle complete) pays nothing again.
    bool IsCleared = false;

    // The stored points read capped at MaxPiecePoint; writes are clamped at 0, stored and flushed.
    static int GetMyPiecePoint();
    static void SetMyPiecePoint(int value);

    // The template a start shows for a stored id: the last index (and any id no template has) shows 0.
    static int ShownPuzzleId(int storedId, int templateCount);
    int LoadCurrentPuzzleId() const;
    void ResetCurrentPuzzleId() const;
    void AddCurrentPuzzleId() const;

    // Every read is a fresh copy of the store; every write is flushed at once, so a process killed
    // mid-visit keeps each purchase and placement already shown.
    static Progress GetMyPuzzleProgress();
    static void SaveMyPuzzleProgress(const Progress& progress);
    static void ResetMyPuzzleProgress();
    static void ChangePieceProgressAsTrue(PieceKey key);
    std::vector<PieceKey> GetUnobtainedPieceKeys() const;

    // Buys one random unobtained piece per point (at least one when called), keeping points it cannot
    // spend.
    void AddPieceKeysByUsingPiecePointToMyPieceProgress(int piecePoint,
                                                        std::vector<PieceKey> unobtainedPieceKeys);
    // The obtained pieces; the others are destroyed.
    std::vector<platform::Object*> GetPlayablePieces();
    // Placed pieces go to the board silently, the rest into the strip in a new random order.
    void MovePlayablePiecesToScroll(std::vector<platform::Object*> pieces);
    void SetPieceAsPieceBoardChild(platform::Object& piece);
    void UpdatePeaceProgressText();
    void JudgeGameClear();
    void PlayClearEffect();
    // The first catalogue item not owned yet, in catalogue order; null when every one is owned (or there is
    // no item keeper).
    const Item* GetNextRewardItem() const;
    // The item dialog under DialogCanvas with the item's icon (and title, when it has one), shown 1.5 s
    // later.
    void ShowRewardItemDialog(const Item& item);
    static void RecordDateTimeOfFirstItemAcquisition();
    void Close();

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;

private:
    static std::vector<PieceKey> AllPieceKeys();
    // A stable order of `items` by sort keys drawn uniformly from [0, size).
    template <typename T>
    std::vector<T> RandomOrder(std::vector<T> items);
    platform::Routine JudgeGameClearAfterDelay();
    // Stores the next item (with the review request's date when it brings the red bow tie), before the
    // clear's flush; returns it, or null when the heart is due.
    const Item* StoreClearReward();
};

}  // namespace quill
