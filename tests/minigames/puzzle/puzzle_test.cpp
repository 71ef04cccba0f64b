// The puzzle scene played headlessly: buying pieces with points, dragging them from the strip onto the
// board, the snap, draw order, the stored progress and the clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>
#include "engine_fixture.h"

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/player_prefs_utils.h"
#include "foundation/scene_changer.h"
#include "garden_ui/dialog_canvas.h"
#include "garden_ui/item_dialog.h"
#include "garden_ui/scene_change_loading.h"
#include "minigames/puzzle/drag_and_drop.h"
#include "minigames/puzzle/piece.h"
#include "minigames/puzzle/piece_board.h"
#include "minigames/puzzle/puzzle_manager.h"
#include "minigames/puzzle/puzzle_pictures.h"
#include "minigames/puzzle/scroll_controller.h"
#include "platform/app/automation.h"
#include "platform/app/script.h"
#include "platform/device/haptics.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/sdk/analytics.h"
#include "platform/store/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_node.h"
#include "progression/item_database.h"
#include "progression/item_manager.h"
#include "progression/love_point.h"
#include "services/event_log.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::Object;
using testing::TempDir;
using Progress = std::map<PieceKey, bool>;
using Keys = PlayerPrefsKeys;

// Each test seeds a data directory, starts the puzzle scene on it, plays by injected pointer input
// or script commands, and then compares the live scene with what a second store reads from the
// disk. In the stored progress a piece has three states: no entry means it was never obtained,
// false means it waits in the strip, and true means it is placed. Seeding has to come before the
// scene starts, because points are spent and pieces laid out during start-up.
struct Stored {
    std::optional<int64_t> points;
    std::optional<Progress> progress;
    std::optional<int64_t> puzzleId;
};

// Writes only the fields that are set, so an empty one leaves the key as the directory has it.
// Seeding again between two visits relies on this to keep the puzzle id and progress of the first.
void Seed(const TempDir& dir, const Stored& s) {
    platform::SettingsStore store(dir.Path(), testing::TestClockStart);
    if (s.points) store.SetInt(Keys::myPiecePoint, *s.points);
    if (s.progress) store.SetString(Keys::myPuzzleProgress, PlayerPrefsUtils::Serialize(*s.progress));
    if (s.puzzleId) store.SetInt(Keys::currentPuzzleContentId, *s.puzzleId);
    ASSERT_TRUE(store.Save());
}

// What another process would read from the data directory now.
struct OnDisk {
    int64_t points;
    Progress progress;
    int64_t puzzleId;
};
// Opens a store of its own, so it sees only what the game has saved and not values still in its
// memory. A missing or unreadable progress comes back as an empty map.
OnDisk ReadBack(const TempDir& dir) {
    platform::SettingsStore store(dir.Path(), testing::TestClockStart);
    auto progress = PlayerPrefsUtils::Deserialize<Progress>(store.GetString(Keys::myPuzzleProgress, ""));
    return {store.GetInt64(Keys::myPiecePoint, 0), progress.value_or(Progress{}),
            store.GetInt64(Keys::currentPuzzleContentId, 0)};
}

// Gives the first `count` pieces the same state and leaves the others without an entry. All(true,
// 14) means 14 placed and two not yet obtained.
Progress All(bool placed, int count = PieceKeyCount) {
    Progress p;
    for (int i = 0; i < count; ++i) p[static_cast<PieceKey>(i)] = placed;
    return p;
}

// Counts the entries with the given state. Pieces without an entry are counted neither as placed
// nor as waiting.
int PiecesIn(const Progress& p, bool placed) {
    int n = 0;
    for (const auto& [k, v] : p) n += v == placed ? 1 : 0;
    return n;
}

struct Puzzle {
    std::unique_ptr<platform::FrameDriver> game;

    // The event log is emptied before the scene starts, so later counts cover this visit alone,
    // start-up included. One frame is stepped so that the pieces are there when the constructor
    // returns.
    explicit Puzzle(const TempDir& dir) : game(testing::MakeGame(testing::GameOptions(dir.Path()))) {
        EventLog::Clear();
        EXPECT_TRUE(game->Start("Puzzle"));
        game->Step(1);
    }
    // Looked up at each call and not kept, because a change of scene in the middle of a test
    // brings a new manager.
    PuzzleManager& Manager() { return *PuzzleManager::Inst(); }
    platform::Input& In() { return game->GetWorld().GetInput(); }

    // Returns null for a piece that is not in the picture, such as one never obtained. Callers use
    // the result directly, so they must ask for pieces their seed has put there.
    Object* PieceObject(PieceKey key) {
        for (Object* o : Manager().puzzleContent->GetAllPieces()) {
            if (o->GetComponent<Piece>()->GetPieceKey() == key) return o;
        }
        return nullptr;
    }
    // Lists the waiting pieces in the order of their slots, leaving out children already marked as
    // destroyed but still attached.
    std::vector<Object*> Waiting() {
        std::vector<Object*> out;
        for (Object* wrap : ScrollController::Inst()->LiveWraps()) {
            for (const auto& child : wrap->Children()) {
                if (!child->IsDestroyed()) out.push_back(child.get());
            }
        }
        return out;
    }
    glm::vec2 WindowOf(const Object& o) { return platform::UiNodeOf(o)->geometry.WindowCenter(); }
    // The window point of a board-local position.
    glm::vec2 BoardPoint(glm::vec3 local) {
        Object& board = Manager().puzzleContent->pieceBoard->GetObject();
        auto node = platform::UiNodeOf(board);
        // Board positions count from the middle of the board, so the centre of its rectangle is
        // added before the conversion to window points.
        return node->geometry.LocalToWindow(node->geometry.rect.Center() + glm::vec2(local));
    }
    // Presses on the piece, drags it over `frames` frames to its right place plus `offset` board units, lets
    // go. A piece out of the strip's view is scrolled into it first, as a player would.
    void Drag(Object& piece, glm::vec2 offset, int frames = 6) {
        // The order matters: the cover would take the press, and scrolling moves the piece, so its
        // window point is measured only after both are done.
        PastTheCover();
        ScrollIntoView(piece);
        const glm::vec2 from = WindowOf(piece);
        const glm::vec2 to =
            BoardPoint(piece.GetComponent<Piece>()->GetRightPosition() + glm::vec3(offset, 0));
        In().InjectPointerDown(from);
        // The press gets a frame of its own, so the piece is picked up before the pointer starts
        // to move.
        game->Step(1);
        for (int i = 1; i <= frames; ++i) {
            // Goes in equal parts and ends exactly on the target: with 6 frames the first move
            // covers 1/6 of the way and the last 6/6.
            In().InjectPointerMove(from + (to - from) * (static_cast<float>(i) / frames));
            game->Step(1);
        }
        In().InjectPointerUp(to);
        game->Step(1);
    }
    // The cover over a scene just entered takes every press until it has faded (1.5 s).
    void PastTheCover() {
        // Stops as soon as the cover is gone and gives up after 90 frames, which is 3 s.
        for (int i = 0; i < 90 && SceneChangeLoading::TryInst(); ++i) game->Step(1);
    }
    void ScrollIntoView(Object& piece) {
        auto* scroll = game->GetWorld().Scenes().FindComponent<platform::ScrollView>();
        const auto wraps = ScrollController::Inst()->LiveWraps();
        // With one slot there is nothing to scroll, and the division by size - 1 below would be a
        // division by zero.
        if (wraps.size() <= 1) return;
        for (size_t i = 0; i < wraps.size(); ++i) {
            if (piece.Parent() == wraps[i]) {
                // The scroll runs from 0 at the first slot to 1 at the last. With 16 slots the
                // fourth one gives 3 / 15 = 0.2.
                scroll->SetHorizontalNormalizedPosition(static_cast<float>(i) /
                                                        static_cast<float>(wraps.size() - 1));
                game->Step(1);
                return;
            }
        }
    }
    std::string ProgressText() { return Manager().peaceProgressText->Text(); }
};

// The name decides the key, so it must match exactly: a number past 16 and a capital letter are
// both refused as soon as the component is added.
TEST(PuzzlePieces, APieceNamedOtherwiseThanPiece1To16FailsWhenCreated) {
    testing::Engine engine;
    EXPECT_THROW(engine.Create("piece_17")->AddComponent<Piece>(), std::invalid_argument);
    EXPECT_THROW(engine.Create("Piece_1")->AddComponent<Piece>(), std::invalid_argument);
    EXPECT_EQ(engine.Create("piece_16")->AddComponent<Piece>()->GetPieceKey(), PieceKey::piece_16);
}

TEST(PuzzlePieces, ThePackedPiecesTableIsReadOnlyWhenEveryRowIsThereInOrderAndInsideThePicture) {
    // Builds a header and count - 1 good rows, then adds the last row as given, so each case
    // differs only in its end. With a count of 3 the good rows are piece_1 and piece_2.
    auto table = [](int count, const std::string& last) {
        std::string text = "# header\n";
        for (int n = 1; n < count; ++n) text += fmt::format("piece_{} {} 0 10 20 1.5 -2\n", n, n * 10);
        return text + last;
    };
    struct Case {
        std::string text;
        bool ok;
    };
    // The picture is 100 x 100 here. The row starting at 95 with a width of 10 would end at 105
    // and is refused, while 30 + 10 = 40 fits.
    const Case cases[] = {
        {table(3, "piece_3 30 0 10 20 0 0\n"), true},    {table(3, ""), false},  // a row missing
        {table(3, "piece_4 30 0 10 20 0 0\n"), false},                           // out of order
        {table(3, "piece_3 95 0 10 20 0 0\n"), false},                           // past the picture's edge
        {table(3, "piece_3 30 0 10\n"), false},                                  // a field missing
        {table(3, "piece_3 30 0 10 20 0 0 7\n"), false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto rows = PuzzlePictures::ParseTable(c.text, 3, {100, 100}, error);
        // One bad row rejects the whole table: no rows come back, not even the good ones, and the
        // error text is set.
        EXPECT_EQ(rows.size(), c.ok ? 3u : 0u) << c.text;
        EXPECT_EQ(error.empty(), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(rows[1].offsetY, -2.0f);
        }
    }
}

// What is stored before the visit and what must be left after it. The placed pieces are the first
// ones in key order.
struct PurchaseCase {
    const char* name;
    int64_t storedPoints;
    int placedBefore;  // pieces piece_1 .. piece_N already placed
    int boughtPieces;
    int64_t pointsAfter;
};

// One point buys one piece. 45 points count as 30, so buying all 16 leaves 30 - 16 = 14; 3 points
// with 2 pieces left keep 1; with nothing left to buy, the 4 points stay.
TEST(PuzzleProgress, PointsBuyOneRandomPieceEachWithinTheCapAndKeepWhatTheyCannotSpend) {
    const PurchaseCase cases[] = {
        {"5 points, 16 left", 5, 0, 5, 0},     {"45 points read as 30, 16 left", 45, 0, 16, 14},
        {"3 points, 2 left", 3, 14, 2, 1},     {"no points", 0, 0, 0, 0},
        {"points, nothing left", 4, 16, 0, 4},
    };
    for (const PurchaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Seed(dir, {c.storedPoints, All(true, c.placedBefore), 0});
        Puzzle puzzle(dir);
        // Read right after the start, before any input, so the purchase must already be on the
        // disk by then.
        const OnDisk disk = ReadBack(dir);
        EXPECT_EQ(disk.points, c.pointsAfter);
        EXPECT_EQ(PiecesIn(disk.progress, false), c.boughtPieces);
        EXPECT_EQ(PiecesIn(disk.progress, true), c.placedBefore);
        EXPECT_EQ(static_cast<int>(puzzle.Waiting().size()), c.boughtPieces);
        // One slot per waiting piece; pieces never obtained are gone.
        EXPECT_EQ(static_cast<int>(ScrollController::Inst()->LiveWraps().size()), c.boughtPieces);
        EXPECT_EQ(static_cast<int>(puzzle.Manager().puzzleContent->GetAllPieces().size()),
                  c.boughtPieces + c.placedBefore);
        EXPECT_EQ(puzzle.Manager().CompletedPieceCount, c.placedBefore);
    }
}

TEST(PuzzleProgress, AFreshPuzzleReads0Of16AndLogsItsStart) {
    TempDir dir;
    Seed(dir, {2, std::nullopt, std::nullopt});
    Puzzle puzzle(dir);
    // Two pieces have been bought, but the text counts placed pieces out of all 16, so it still
    // starts at 0.
    EXPECT_EQ(puzzle.ProgressText(), "0/16");
    EXPECT_EQ(puzzle.Manager().numOfAllPieces, 16);
    // ASSERT, because the search below is dereferenced without a check and needs the entry to be
    // there.
    ASSERT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "select_content"), 1);
    const auto& logged = EventLog::Recent();
    auto selected =
        std::find_if(logged.begin(), logged.end(), [](const auto& e) { return e.name == "select_content"; });
    EXPECT_EQ(selected->parameters,
              (std::vector<platform::AnalyticsParameter>{{"content_type", "Puzzle_0"}}));
    // The play event does not belong to the first frame; it comes within the first second, with
    // the start-up judgement.
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_play"), 0);
    puzzle.game->StepSeconds(1.0);
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_play"), 1);
}

// Where the piece is let go, in board units from its right place.
struct SnapCase {
    glm::vec2 offset;
    bool snaps;
};

// The straight distance decides and 30 itself is too far: (-21, 21) is 29.7 units away and snaps,
// (22, 22) is 31.1 away and does not.
TEST(PuzzleDrag, APieceLetGoNearerThan30UnitsSnapsForGoodAndFartherReturnsToItsSlot) {
    const SnapCase cases[] = {
        {{29.0f, 0.0f}, true},   {{30.0f, 0.0f}, false},  {{0.0f, -29.5f}, true},
        {{-21.0f, 21.0f}, true}, {{22.0f, 22.0f}, false}, {{300.0f, -200.0f}, false},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::pair(c.offset.x, c.offset.y)));
        TempDir dir;
        Seed(dir, {2, std::nullopt, std::nullopt});
        Puzzle puzzle(dir);
        // Lets the start-up judgement pass first, so that only the drag can change the progress.
        puzzle.game->StepSeconds(1.0);
        Object* piece = puzzle.Waiting().front();
        Object* slot = piece->Parent();
        const PieceKey key = piece->GetComponent<Piece>()->GetPieceKey();
        auto& haptics =
            dynamic_cast<platform::DesktopHaptics&>(puzzle.game->GetWorld().Get<platform::Haptics>());
        // The count is kept from before the drag, so only the pulse that belongs to this drop is
        // compared.
        const int64_t pulses = haptics.PlayCount(platform::HapticPreset::Success);
        puzzle.Drag(*piece, c.offset);
        Piece* p = piece->GetComponent<Piece>();
        EXPECT_EQ(p->IsCompleted, c.snaps);
        EXPECT_FALSE(p->Selected);
        // The piece was bought, so its entry exists in both cases and at() does not throw; only
        // its value tells placed from waiting.
        EXPECT_EQ(ReadBack(dir).progress.at(key), c.snaps);
        EXPECT_EQ(haptics.PlayCount(platform::HapticPreset::Success) - pulses, c.snaps ? 1 : 0);
        // Picking a piece up stops the strip from scrolling, so letting go has to turn it on again
        // whether the piece snapped or not.
        EXPECT_TRUE(puzzle.game->GetWorld().Scenes().FindComponent<platform::ScrollView>()->horizontal);
        puzzle.game->Step(1);
        if (c.snaps) {
            EXPECT_EQ(piece->GetTransform().LocalPosition(), p->GetRightPosition());
            EXPECT_EQ(&piece->Parent()->GetComponent<PieceBoard>()->GetObject(), piece->Parent());
            EXPECT_FALSE(p->Pickable());
            // Two points bought two pieces, so one slot is left after a snap and two after a
            // return.
            EXPECT_EQ(ScrollController::Inst()->LiveWraps().size(), 1u);  // the strip closed up
            EXPECT_EQ(puzzle.Manager().CompletedPieceCount, 1);
        } else {
            EXPECT_EQ(piece->Parent(), slot);
            EXPECT_EQ(piece->GetTransform().LocalPosition(), glm::vec3(0.0f));
            EXPECT_EQ(ScrollController::Inst()->LiveWraps().size(), 2u);
        }
    }
}

TEST(PuzzleDrag, EachPickedPieceIsDrawnAboveEveryEarlierOneAndAPlacedPieceCannotBePicked) {
    TempDir dir;
    Seed(dir, {16, std::nullopt, std::nullopt});
    Puzzle puzzle(dir);
    puzzle.game->StepSeconds(1.0);
    // Taken once at the start. The pointers stay good during the test because pieces change their
    // parent and are not destroyed when they are placed or returned.
    const std::vector<Object*> pieces = puzzle.Waiting();
    // 400 units off on both axes is far from a snap, so these three go back to the strip but keep
    // the order number their pick gave them.
    for (int i = 0; i < 3; ++i) puzzle.Drag(*pieces[static_cast<size_t>(i)], {400.0f, 400.0f});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pieces[static_cast<size_t>(i)]->GetComponent<Piece>()->SortingOrder(), i + 1);

    // Place two, then hold a third over them: it is drawn after both.
    puzzle.Drag(*pieces[3], {0, 0});
    puzzle.Drag(*pieces[4], {0, 0});
    // This is the sixth pick, after three returns and two placements, hence the order 6 expected
    // below. Placed pieces do not give their numbers back.
    Object* held = pieces[5];
    puzzle.PastTheCover();
    puzzle.ScrollIntoView(*held);
    puzzle.In().InjectPointerDown(puzzle.WindowOf(*held));
    puzzle.game->Step(1);
    puzzle.In().InjectPointerMove(puzzle.BoardPoint(pieces[3]->GetComponent<Piece>()->GetRightPosition()));
    puzzle.game->Step(1);
    // The place of an object in the list of collected nodes, where a later one is drawn over an
    // earlier one; -1 when it is not there.
    auto drawIndex = [&](Object* o) {
        const auto nodes = platform::CollectUiNodes(puzzle.game->GetWorld());
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].object == o) return static_cast<int>(i);
        }
        return -1;
    };
    EXPECT_GT(drawIndex(held), drawIndex(pieces[3]));
    EXPECT_GT(drawIndex(held), drawIndex(pieces[4]));
    EXPECT_EQ(held->GetComponent<Piece>()->SortingOrder(), 6);
    // Checked while the piece is still held: the strip must not scroll along with the drag.
    EXPECT_FALSE(puzzle.game->GetWorld().Scenes().FindComponent<platform::ScrollView>()->horizontal);
    puzzle.In().InjectPointerUp(puzzle.WindowOf(*held));
    puzzle.game->Step(1);

    // A press on a placed piece picks nothing.
    puzzle.In().InjectPointerDown(puzzle.WindowOf(*pieces[3]));
    puzzle.game->Step(1);
    EXPECT_FALSE(puzzle.game->GetWorld().Scenes().FindComponent<DragAndDrop>()->SelectedPiece);
    puzzle.In().InjectPointerUp(puzzle.WindowOf(*pieces[3]));
    puzzle.game->Step(1);
}

TEST(PuzzlePlaythrough, AWholePuzzleDraggedInPlaceClearsAfterTheLastBounceAndTheNextVisitShowsTheNextPuzzle) {
    TempDir dir;
    Seed(dir, {16, std::nullopt, std::nullopt});
    {
        Puzzle puzzle(dir);
        puzzle.game->StepSeconds(1.0);
        const std::vector<Object*> pieces = puzzle.Waiting();
        ASSERT_EQ(pieces.size(), 16u);
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Each piece is let go (3, -4) away, a distance of 5 units, so the puzzle is solved by
            // snapping and not by exact drops.
            puzzle.Drag(*pieces[i], {3.0f, -4.0f});
            EXPECT_EQ(PiecesIn(ReadBack(dir).progress, true), static_cast<int>(i + 1)) << "stored at once";
            // 0.6 s outlasts the 0.5 s bounce, so each judgement runs before the next drag. The
            // wait is skipped after the last piece, so the checks below fall inside its bounce.
            if (i + 1 < pieces.size()) puzzle.game->StepSeconds(0.6);
        }
        // The judgement (and the count it shows) waits for the 0.5 s bounce of the last piece.
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 0);
        EXPECT_EQ(ReadBack(dir).puzzleId, 0);
        EXPECT_EQ(puzzle.ProgressText(), "15/16");
        puzzle.game->StepSeconds(0.5);
        EXPECT_EQ(puzzle.ProgressText(), "16/16");
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 1);
        // One play event from the start-up judgement and one from the judgement after each of the
        // 16 pieces.
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_play"), 1 + 16);
        const OnDisk disk = ReadBack(dir);
        EXPECT_EQ(disk.puzzleId, 1);
        // The clear empties the progress and raises the id together; otherwise the next puzzle
        // would start with this one's pieces.
        EXPECT_TRUE(disk.progress.empty());
        EXPECT_EQ(disk.points, 0);
        // The cleared picture stays.
        EXPECT_EQ(puzzle.Manager().puzzleContent->GetAllPieces().size(), 16u);
        puzzle.game->StepSeconds(2.0);
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 1);
    }
    // Runs after the first game is gone with its block. Only the points are written, so the next
    // visit finds the raised id and the empty progress that the clear left.
    Seed(dir, {3, std::nullopt, std::nullopt});
    Puzzle next(dir);
    EXPECT_EQ(next.Manager().puzzleContent->GetObject().Name(), "PuzzleContent_1");
    EXPECT_EQ(next.ProgressText(), "0/16");
    EXPECT_EQ(next.Waiting().size(), 3u);
}

TEST(PuzzlePlaythrough, LeavingDuringTheLastBounceLosesNothingTheNextVisitPlacesAllAndClearsOnce) {
    TempDir dir;
    Progress almost = All(true, 15);
    // A false entry puts the last piece in the strip. With 0 points it could not be bought, so
    // without the entry there would be nothing to drag.
    almost[PieceKey::piece_16] = false;
    Seed(dir, {0, almost, 2});
    {
        Puzzle puzzle(dir);
        EXPECT_EQ(puzzle.ProgressText(), "15/16");
        // Placed within the first second: the start-up judgement and the one after the bounce both find the
        // puzzle complete. The entry cover would take that press, so it goes first.
        platform::Destroy(&SceneChangeLoading::Inst()->GetObject());
        puzzle.game->Step(1);
        puzzle.Drag(*puzzle.PieceObject(PieceKey::piece_16), {0, 0});
        puzzle.game->StepSeconds(1.0);
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 1);
        // Both judgements ran, as the two play events show, yet there is just one clear and the id
        // went from 2 to 3, not to 4.
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_play"), 2);
        EXPECT_EQ(ReadBack(dir).puzzleId, 3) << "paid and advanced once";
    }
    // Left mid-bounce: the placement is already stored.
    Seed(dir, {0, almost, 2});
    {
        Puzzle puzzle(dir);
        puzzle.game->StepSeconds(1.0);
        puzzle.Drag(*puzzle.PieceObject(PieceKey::piece_16), {0, 0});
        // 0.2 s is inside the 0.5 s bounce, so the visit ends before the judgement that would
        // clear the puzzle.
        puzzle.game->StepSeconds(0.2);
        EXPECT_EQ(ReadBack(dir).progress, All(true));
        SceneChanger::ChangeScene(SceneType::Puzzle);
        // Emptied after the scene change is asked for, so the clear counted below can only come
        // from the new visit.
        EventLog::Clear();
        puzzle.game->Step(2);
        EXPECT_EQ(puzzle.ProgressText(), "16/16");
        EXPECT_TRUE(ScrollController::Inst()->LiveWraps().empty());
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 0);
        // Nothing is dragged here. The start-up judgement finds all 16 pieces placed and clears
        // the puzzle that the first visit left.
        puzzle.game->StepSeconds(1.0);
        EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 1);
        EXPECT_EQ(ReadBack(dir).puzzleId, 3);
        EXPECT_TRUE(ReadBack(dir).progress.empty());
    }
}

TEST(PuzzleScript, DragPieceSolvesAPuzzleScrollingTheStripToPiecesOutOfViewAndRefusesWhatItCannotDrag) {
    TempDir dir;
    Seed(dir, {16, std::nullopt, std::nullopt});
    Puzzle puzzle(dir);
    platform::GameScriptTarget target(*puzzle.game, nullptr);
    std::string text = "seconds 1.6\n";  // past the entry cover
    // Last first: piece_16 may wait at the far end of the strip.
    for (int n = 16; n >= 1; --n) text += fmt::format("drag-piece {} 0.3\nseconds 0.6\n", n);
    auto parsed = platform::ParseScript(text);
    ASSERT_FALSE(parsed.error);
    const auto run = platform::RunScript(parsed.commands, target);
    EXPECT_FALSE(run.error) << *run.error;
    EXPECT_EQ(PiecesIn(ReadBack(dir).progress, true), 0) << "cleared and reset";
    EXPECT_EQ(ReadBack(dir).puzzleId, 1);
    EXPECT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 1);

    // All three lines parse and fail only when run: piece 3 is already in place in the cleared
    // picture, 17 does not exist, and 1.5 is not a whole number.
    for (const char* line : {"drag-piece 3 0.2", "drag-piece 17 0.2", "drag-piece 1.5 0.2"}) {
        auto again = platform::ParseScript(line);
        ASSERT_FALSE(again.error) << line;
        EXPECT_TRUE(platform::RunScript(again.commands, target).error)
            << line << ": already placed or no such piece";
    }
}

TEST(PuzzleDrag, APieceHeldWhenTheDragStopsGoesBackToItsSlotAndLeavingMidDragStoresNothing) {
    TempDir dir;
    Seed(dir, {1, std::nullopt, std::nullopt});
    Puzzle puzzle(dir);
    Object* piece = puzzle.Waiting().front();
    Object* slot = piece->Parent();
    const PieceKey key = piece->GetComponent<Piece>()->GetPieceKey();
    puzzle.PastTheCover();
    puzzle.In().InjectPointerDown(puzzle.WindowOf(*piece));
    puzzle.game->Step(1);
    puzzle.In().InjectPointerMove(puzzle.BoardPoint(piece->GetComponent<Piece>()->GetRightPosition()));
    puzzle.game->Step(1);
    // Makes sure the piece has left its slot, since the return checked below would prove nothing
    // if it had stayed there.
    ASSERT_NE(piece->Parent(), slot);
    auto* drag = puzzle.game->GetWorld().Scenes().FindComponent<DragAndDrop>();
    // Disabling the component must put the piece back straight away; no frame is stepped before
    // the checks.
    drag->SetEnabled(false);
    EXPECT_EQ(piece->Parent(), slot);
    EXPECT_FALSE(piece->GetComponent<Piece>()->Selected);
    EXPECT_TRUE(puzzle.game->GetWorld().Scenes().FindComponent<platform::ScrollView>()->horizontal);
    drag->SetEnabled(true);

    // The pointer is still down from the first drag, so it has to be released before a second
    // press can count.
    puzzle.In().InjectPointerUp(puzzle.WindowOf(*piece));
    puzzle.game->Step(1);
    puzzle.In().InjectPointerDown(puzzle.WindowOf(*piece));
    puzzle.game->Step(1);
    puzzle.In().InjectPointerMove(puzzle.BoardPoint(piece->GetComponent<Piece>()->GetRightPosition()));
    puzzle.game->Step(1);
    SceneChanger::ChangeScene(SceneType::Puzzle);
    puzzle.game->Step(2);
    // The release reaches the new scene, which saw no press for it, and must not place anything
    // there.
    puzzle.In().InjectPointerUp({0, 0});
    puzzle.game->Step(2);
    // The piece was held over its right place when the scene changed, so a true here would mean
    // that leaving had counted as a drop.
    EXPECT_EQ(ReadBack(dir).progress.at(key), false);
    EXPECT_EQ(puzzle.Waiting().size(), 1u);
}

// The last piece waits in the strip; the first 15 lie in place.
Progress OneToGo() {
    // The entry for the last piece is set to false and not left out, because a piece without an
    // entry would not appear in the strip.
    Progress p = All(true, PieceKeyCount - 1);
    p[PieceKey::piece_16] = false;
    return p;
}

// Keeps the order of the database, since a clear grants the first item in that order which is not
// owned.
std::vector<Item::ItemKey> Catalogue() {
    std::vector<Item::ItemKey> keys;
    for (const Item& item : ItemDatabase::Standard().GetAllItems()) keys.push_back(item.GetItemKey());
    return keys;
}

// What the player owns before the clear, and the reward and stored date it must lead to.
struct RewardCase {
    const char* name;
    std::vector<Item::ItemKey> owned;
    bool reviewDone;
    std::optional<Item::ItemKey> granted;  // none: the heart
    bool dateRecorded;
};

TEST(PuzzleReward, AClearGivesTheFirstItemNotOwnedInADialog1Point5SLaterOrTheHeartWhenEverythingIsOwned) {
    // The catalogue's order, not the keys' values, decides; the garden's two default tracks are always owned.
    const std::vector<Item::ItemKey> catalogue = Catalogue();
    // The table below takes the red bow tie to be the first item, so a reordered catalogue stops
    // the test here with a clear message.
    ASSERT_EQ(catalogue.front(), Item::ItemKey::BowTieRed);
    std::vector<Item::ItemKey> allButGold;
    for (Item::ItemKey k : catalogue) {
        if (k != Item::ItemKey::BowTieGold) allButGold.push_back(k);
    }
    const RewardCase cases[] = {
        {"nothing owned: the red bow tie, and the review date", {}, false, Item::ItemKey::BowTieRed, true},
        {"the review already done: no date", {}, true, Item::ItemKey::BowTieRed, false},
        {"the bow tie owned: the catalogue's next item, the date again",
         {Item::ItemKey::BowTieRed},
         false,
         catalogue[1],
         true},
        {"one item left", allButGold, false, Item::ItemKey::BowTieGold, true},
        {"everything owned: the heart", catalogue, false, std::nullopt, false},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        Seed(dir, {0, OneToGo(), 0});
        {
            platform::SettingsStore store(dir.Path(), testing::TestClockStart);
            // Adds the item keys to the data that Seed has already written; the block closes the
            // store before the game starts.
            store.SetString(Keys::myItemKeys, PlayerPrefsUtils::Serialize(c.owned));
            store.SetInt(Keys::reviewRequestIsCompleted, c.reviewDone ? 1 : 0);
            ASSERT_TRUE(store.Save());
        }
        Puzzle puzzle(dir);
        // Asked of the running game and not taken from the row, because the default tracks count
        // as owned even where the row lists nothing.
        const size_t ownedBefore = ItemManager::GetMyItemKeys().size();
        puzzle.Drag(*puzzle.PieceObject(PieceKey::piece_16), {0, 0});
        puzzle.game->StepSeconds(0.5);
        ASSERT_EQ(EventLog::Count(EventLog::Entry::Kind::Analytics, "puzzle_clear"), 1);
        ItemDialog* dialog = puzzle.Manager().itemDialog.Get();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetObject().Parent(), &DialogCanvas::Inst()->GetObject());
        EXPECT_FALSE(dialog->dialog->ActiveSelf()) << "hidden until 1.5 s have passed";
        puzzle.game->StepSeconds(1.5);
        EXPECT_TRUE(dialog->dialog->ActiveSelf());
        // When no item is granted the dialog shows the heart instead, so its picture is the
        // expected one.
        const Item::ItemKey shown = c.granted.value_or(Item::ItemKey::Heart);
        ASSERT_NE(dialog->itemImage->sprite, nullptr);
        EXPECT_EQ(dialog->itemImage->sprite->name, ItemDatabase::Standard().Find(shown)->GetIcon()->name);

        platform::SettingsStore disk(dir.Path(), testing::TestClockStart);
        const auto owned =
            PlayerPrefsUtils::Deserialize<std::vector<Item::ItemKey>>(disk.GetString(Keys::myItemKeys));
        ASSERT_TRUE(owned);
        ItemManager* items = ItemManager::Inst();
        if (c.granted) {
            EXPECT_EQ(owned->size(), ownedBefore + 1);
            // A new key is added at the end of the stored list, so the last entry must be the
            // granted item.
            EXPECT_EQ(owned->back(), *c.granted) << "stored with the clear";
            EXPECT_FALSE(items->shouldProvideHeart);
        } else {
            // The heart is not stored as an owned item. It is left as a flag and an amount on the
            // item manager, which outlive the puzzle scene and are paid out in the garden.
            EXPECT_EQ(owned->size(), ownedBefore);
            EXPECT_TRUE(items->shouldProvideHeart);
            EXPECT_EQ(items->amountOfProvidedHeart, PuzzleManager::HeartLovePoint);
        }
        // The date is written only when an item is granted and the review is still open; the heart
        // row leaves it out although no review was done.
        EXPECT_EQ(disk.HasKey(Keys::dateTimeOfFirstItemAcquisition), c.dateRecorded);
    }
}

TEST(PuzzleReward, TheHeartsTwoHundredLovePointsArrive1Point5SAfterTheGardenLoads) {
    TempDir dir;
    Seed(dir, {0, OneToGo(), 0});
    {
        platform::SettingsStore store(dir.Path(), testing::TestClockStart);
        store.SetString(Keys::myItemKeys, PlayerPrefsUtils::Serialize(Catalogue()));
        store.SetInt(Keys::openingIsCompleted, 1);
        store.SetInt(Keys::stomach, 80);
        store.SetInt(Keys::feeling, 80);
        store.SetInt(Keys::unixTimeOfLastPlay, testing::TestClockStart);
        store.SetInt(Keys::unixTimeOfBirth, testing::TestClockStart);
        ASSERT_TRUE(store.Save());
    }
    Puzzle puzzle(dir);
    puzzle.Drag(*puzzle.PieceObject(PieceKey::piece_16), {0, 0});
    // Covers the 0.5 s bounce, so the clear has happened and the heart is promised before the
    // scene is closed.
    puzzle.game->StepSeconds(0.6);
    puzzle.Manager().Close();
    puzzle.game->Step(2);
    LovePoint* love = LovePoint::Inst();
    ASSERT_NE(love, nullptr);
    const int before = love->GetLovePointNum();
    // Brackets the payment: two frames and 1.3 s make about 1.37 s, still before 1.5 s, and
    // another 0.4 s makes about 1.77 s, safely after it.
    puzzle.game->StepSeconds(1.3);
    EXPECT_EQ(love->GetLovePointNum(), before);
    puzzle.game->StepSeconds(0.4);
    EXPECT_EQ(love->GetLovePointNum(), before + PuzzleManager::HeartLovePoint);
}

TEST(PuzzleScript, LiftPieceHoldsAPieceOverTheBoardUntilReleaseLetsItGoBackToTheStrip) {
    TempDir dir;
    Seed(dir, {16, std::nullopt, std::nullopt});
    Puzzle puzzle(dir);
    platform::GameScriptTarget target(*puzzle.game, nullptr);
    auto run = [&](const std::string& text) {
        auto parsed = platform::ParseScript(text);
        EXPECT_FALSE(parsed.error);
        return platform::RunScript(parsed.commands, target);
    };
    // Piece 1 is placed first, so there is something on the board for piece 16 to be drawn over.
    // The last command leaves piece 16 in the hand.
    EXPECT_FALSE(run("seconds 1.6\ndrag-piece 1 0.3\nseconds 0.6\nlift-piece 16 0.3\nframes 3\n").error);
    Object* held = puzzle.PieceObject(PieceKey::piece_16);
    EXPECT_TRUE(held->GetComponent<Piece>()->Selected);
    const auto nodes = platform::CollectUiNodes(puzzle.game->GetWorld());
    auto index = [&](Object* o) {
        return std::find_if(nodes.begin(), nodes.end(), [o](const auto& n) { return n.object == o; }) -
               nodes.begin();
    };
    EXPECT_GT(index(held), index(puzzle.PieceObject(PieceKey::piece_1))) << "drawn over the placed piece";
    EXPECT_FALSE(run("release\nframes 1\n").error);
    EXPECT_FALSE(held->GetComponent<Piece>()->Selected);
    EXPECT_FALSE(held->GetComponent<Piece>()->IsCompleted);
    // The parent has to be a strip slot again, which shows that the piece went back and was not
    // left lying on the board.
    EXPECT_NE(held->Parent()->GetComponent<PieceWrap>(), nullptr);
    EXPECT_TRUE(run("release\n").error) << "nothing held";
}

// The last template is where the count stops, not a puzzle to play. With 9 templates the ids 0 to
// 7 show pictures, clearing 7 stores 8, and 8 starts over at 0 on the next visit.
TEST(PuzzleProgress, PuzzlesArePlayedInTurnAndTheLastTemplateIsNeverShown) {
    TempDir dir;
    Seed(dir, {0, std::nullopt, 0});
    Puzzle puzzle(dir);
    const int templates = static_cast<int>(puzzle.Manager().puzzleContents.size());
    ASSERT_GE(templates - 1, 8) << "at least eight pictures in turn";
    // An id as stored and the id that clearing its puzzle must leave. The last row stays where it
    // is, so the id cannot grow past the templates.
    struct Step {
        int64_t stored;
        int64_t afterClear;
    };
    for (Step s : {Step{0, 1}, Step{templates - 3, templates - 2}, Step{templates - 2, templates - 1},
                   Step{templates - 1, templates - 1}}) {
        PlayerPrefs::SetInt(Keys::currentPuzzleContentId, s.stored);
        puzzle.Manager().AddCurrentPuzzleId();
        EXPECT_EQ(puzzle.Manager().LoadCurrentPuzzleId(), s.afterClear);
    }
    // The last index (and a stored id no template has) starts over at 0.
    for (int64_t stored : {int64_t{templates - 1}, int64_t{templates + 5}, int64_t{-2}}) {
        PlayerPrefs::SetInt(Keys::currentPuzzleContentId, stored);
        SceneChanger::ChangeScene(SceneType::Puzzle);
        puzzle.game->Step(2);
        EXPECT_EQ(puzzle.Manager().puzzleContent->GetObject().Name(), "PuzzleContent_0");
        EXPECT_EQ(ReadBack(dir).puzzleId, 0);
    }
    // One before the last shows its own picture.
    PlayerPrefs::SetInt(Keys::currentPuzzleContentId, templates - 2);
    SceneChanger::ChangeScene(SceneType::Puzzle);
    puzzle.game->Step(2);
    EXPECT_EQ(puzzle.Manager().puzzleContent->GetObject().Name(),
              fmt::format("PuzzleContent_{}", templates - 2));
}

}  // namespace
}  // namespace quill
