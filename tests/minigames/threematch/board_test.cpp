// The three-match board through the frame loop: moves, the fill, line search, gestures, swaps and chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "minigames/threematch/board.h"
#include "minigames/threematch/game_piece.h"
#include "minigames/threematch/score_manager.h"
#include "platform/device/haptics.h"
#include "threematch_scene.h"

namespace quill {
namespace {

using quill::testing::ThreeMatchScene;
using Interp = GamePiece::InterpType;

TEST(GamePiece, EasingCurvesMeetTheirEndsAndHalfWays) {
    struct Case {
        Interp type;
        float half;
    };
    for (const Case c : {Case{Interp::Linear, 0.5f}, Case{Interp::EaseOut, std::sin(3.14159265f / 4.0f)},
                         Case{Interp::EaseIn, 1.0f - std::cos(3.14159265f / 4.0f)},
                         Case{Interp::SmoothStep, 0.5f}, Case{Interp::SmootherStep, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_FLOAT_EQ(GamePiece::Interpolate(c.type, 0.0f), 0.0f);
        EXPECT_NEAR(GamePiece::Interpolate(c.type, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(GamePiece::Interpolate(c.type, 0.5f), c.half, 1e-6f);
    }
    EXPECT_NEAR(GamePiece::Interpolate(Interp::SmootherStep, 0.25f), 0.103515625f, 1e-6f);
}

TEST(GamePiece, AMoveLandsOneFrameAfterItsTimeAndOnlyThenWritesItsCell) {
    ThreeMatchScene scene;
    scene.Lay({"B......", ".......", ".......", "Y......", ".......", ".......", "......."});
    Board* board = scene.board();
    GamePiece* piece = board->PieceAt(0, 6);
    ASSERT_NE(piece, nullptr);
    // Three cells at 0.04 s a cell: 0.12 s, reached on the 4th frame of 1/30 s, written on the 5th.
    piece->Move(0, 3, 0.12f);
    piece->Move(6, 6, 0.5f);  // ignored: still moving
    EXPECT_TRUE(piece->m_isMoving);
    scene.Step(3);
    EXPECT_FLOAT_EQ(piece->GetTransform().LocalPosition().y, 3.0f);
    EXPECT_EQ(piece->yIndex, 6);
    EXPECT_EQ(board->PieceAt(0, 3)->matchValue, GamePiece::MatchValue::Yellow);
    scene.Step(1);
    EXPECT_FALSE(piece->m_isMoving);
    EXPECT_EQ(piece->yIndex, 3);
    EXPECT_EQ(board->PieceAt(0, 3), piece);
    EXPECT_FLOAT_EQ(piece->GetTransform().LocalPosition().x, 0.0f);
}

TEST(GamePiece, HalfWayInTimeIsHalfWayInDistance) {
    ThreeMatchScene scene;
    scene.Lay({"B......", ".......", ".......", ".......", ".......", ".......", "......."});
    GamePiece* piece = scene.board()->PieceAt(0, 6);
    // 10 frames of 1/30 s: the first step already counts one.
    piece->Move(0, 0, 20.0f / 30.0f);
    scene.Step(9);
    EXPECT_NEAR(piece->GetTransform().LocalPosition().y, 3.0f, 1e-4f);
}

TEST(Board, AFilledBoardHasNoReadyLineWhateverTheSeed) {
    for (uint64_t seed : {1u, 2u, 3u, 42u, 1234u}) {
        for (int size : {6, 8}) {
            SCOPED_TRACE(seed * 100 + size);
            ThreeMatchScene scene(seed, size, size);
            Board* board = scene.board();
            EXPECT_TRUE(board->FindAllMatches().empty());
            for (int x = 0; x < size; ++x) {
                for (int y = 0; y < size; ++y) EXPECT_NE(board->PieceAt(x, y), nullptr);
            }
            // The new pieces drop in from two cells up over 0.5 s, already in the grid meanwhile.
            EXPECT_GT(board->PieceAt(0, 0)->GetTransform().LocalPosition().y, 0.5f);
            scene.Seconds(0.7);
            EXPECT_FLOAT_EQ(board->PieceAt(0, 0)->GetTransform().LocalPosition().y, 0.0f);
        }
    }
}

TEST(Board, AWalkReachesAtMostTheLongerSideLessTwoCells) {
    {
        ThreeMatchScene scene(7, 6, 6);
        scene.Lay({"BBBBBP", "PYRWYR", "RWYRWY", "YRWYRW", "WPRPWP", "PYWRYB"});
        Board* board = scene.board();
        EXPECT_EQ(board->FindMatches(0, 5, {1, 0}, 3)->size(), 5u);
        EXPECT_EQ(board->FindMatches(4, 5, {-1, 0}, 3)->size(), 5u);
    }
    {
        ThreeMatchScene scene(7, 5, 5);
        scene.Lay({"BBBBB", "PYRWY", "RWYRW", "YRWYR", "WPRPW"});
        Board* board = scene.board();
        EXPECT_EQ(board->FindMatches(0, 4, {1, 0}, 3)->size(), 4u);
        EXPECT_EQ(board->FindMatches(4, 4, {-1, 0}, 3)->size(), 4u);
        EXPECT_EQ(board->FindHorizontalMatches(2, 4, 3)->size(), 5u);
        EXPECT_FALSE(board->FindMatches(0, 4, {1, 0}, 5).has_value());
        EXPECT_FALSE(board->FindMatches(0, 3, {1, 0}, 2).has_value());  // a lone piece is no line
    }
}

TEST(Board, LinesThroughACellAndTheirGroups) {
    ThreeMatchScene scene;
    // An L of six (bottom left), an upside-down T of five (right), two parallel rows of three (top).
    scene.Lay({"PPPYRWY", "WYRWWWB", "YWBYPBR", "BRPRRRY", "BYWPRYW", "BPYWRPB", "BBBRPWY"});
    Board* board = scene.board();
    EXPECT_EQ(board->FindMatchesAt(0, 0).size(), 6u);  // the corner: its row and its column
    EXPECT_EQ(board->FindMatchesAt(4, 3).size(), 5u);  // the T's crossing
    EXPECT_EQ(board->FindMatchesAt(1, 1).size(), 0u);
    const Board::PieceList all = board->FindAllMatches();
    EXPECT_EQ(all.size(), 17u);
    const std::vector<Board::PieceList> groups = board->GroupMatches(Board::Hold(all));
    std::vector<size_t> sizes;
    for (const auto& g : groups) sizes.push_back(g.size());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{3, 3, 5, 6}));
}

TEST(Board, GesturesPickTheLastNeighbourEnteredAndNeverADiagonal) {
    struct Case {
        const char* name;
        std::vector<glm::ivec2> path;
        bool swaps;
        glm::ivec2 target;
    };
    const Case cases[] = {
        {"neighbour", {{3, 3}, {4, 3}}, true, {4, 3}},
        {"diagonal", {{3, 3}, {4, 4}}, false, {}},
        {"on past the neighbour", {{3, 3}, {4, 3}, {5, 3}}, true, {4, 3}},
        {"two neighbours, the last wins", {{3, 3}, {4, 3}, {3, 4}}, true, {3, 4}},
        {"press and release", {{3, 3}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeMatchScene scene;
        // No line can form: every swap stands and the board turns input back on.
        scene.StartRound();
        scene.Lay({"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "YRBPWYR", "BPWYRBP", "WYRBPWY"});
        Board* board = scene.board();
        auto& haptics = dynamic_cast<platform::DesktopHaptics&>(scene.world().Get<platform::Haptics>());
        const int64_t before = haptics.TotalPlays();
        const auto rows = scene.Rows();
        GamePiece* pressed = board->PieceAt(3, 3);
        scene.Drag(c.path);
        scene.Seconds(0.4);
        EXPECT_EQ(haptics.TotalPlays() - before, c.swaps ? 1 : 0);
        if (!c.swaps) {
            EXPECT_EQ(scene.Rows(), rows);
            continue;
        }
        EXPECT_EQ(board->PieceAt(c.target.x, c.target.y), pressed);
        EXPECT_TRUE(board->m_playerInputEnabled);
        EXPECT_TRUE(board->FindAllMatches().empty());
    }
}

TEST(Board, ASwapWithoutALineStandsAndInputReturnsAFifthOfASecondLater) {
    ThreeMatchScene scene;
    scene.Lay({"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "YRBPWYR", "BPWYRBP", "WYRBPWY"});
    Board* board = scene.board();
    board->StartGame();
    GamePiece* a = board->PieceAt(0, 0);
    GamePiece* b = board->PieceAt(1, 0);
    board->SwitchTiles(board->TileAt(0, 0), board->TileAt(1, 0));
    EXPECT_FALSE(board->m_playerInputEnabled);
    int frames = 0;
    while (!board->m_playerInputEnabled && frames < 30) {
        scene.Step();
        ++frames;
    }
    // 0.08 s, the moves' landing, then 0.08 s more.
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(board->PieceAt(1, 0), a);
    EXPECT_EQ(board->PieceAt(0, 0), b);
    EXPECT_EQ(a->xIndex, 1);
}

TEST(Board, AChainIsShownGroupByGroupAndScoredOnceWhenItEnds) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        glm::ivec2 from, to;
        int groups, pieces;
    };
    const Case cases[] = {
        // Moving the red at (3,0) up to (3,1) lines up three reds in row 1.
        {"one line of three",
         {"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "YRBPWYR", "BPRWRBP", "WYRRBWY"},
         {3, 0},
         {3, 1},
         1,
         3},
        // The swap of (3,1) and (3,0) completes a yellow row above and a blue row below.
        {"two lines, one at each swapped cell",
         {"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "WPRPBWR", "YYBPYPR", "BBYRBPW"},
         {2, 1},
         {2, 0},
         2,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeMatchScene scene;
        scene.Lay(c.rows);
        Board* board = scene.board();
        board->StartGame();
        ScoreManager* score = ScoreManager::Inst();
        board->SwitchTiles(board->TileAt(c.from.x, c.from.y), board->TileAt(c.to.x, c.to.y));
        int maxCombo = 0;
        bool refused = false;
        for (int i = 0; i < 300 && !(board->m_playerInputEnabled && !board->isMatchingProcess); ++i) {
            scene.Step();
            maxCombo = std::max(maxCombo, score->ComboCount);
            if (board->isMatchingProcess && !refused) {
                // A swap during the chain does nothing.
                const auto before = scene.Rows();
                board->SwitchTiles(board->TileAt(0, 6), board->TileAt(1, 6));
                scene.Step(8);
                refused = true;
                EXPECT_EQ(board->PieceAt(0, 6)->xIndex, 0);
            }
        }
        ASSERT_TRUE(board->m_playerInputEnabled);
        // A refill may chain further; the first pass is what the case lays out.
        EXPECT_GE(maxCombo, c.groups);
        EXPECT_GE(score->totalScore, ScoreManager::ChainScore(c.pieces, c.groups));
        EXPECT_EQ(score->ComboCount, 0);
        EXPECT_EQ(score->deletedPieceCount, 0);
        EXPECT_TRUE(board->FindAllMatches().empty());
        for (const std::string& row : scene.Rows()) EXPECT_EQ(row.find('.'), std::string::npos);
    }
}

TEST(Board, TwoGroupsAreShownNineTenthsOfASecondApart) {
    ThreeMatchScene scene;
    scene.Lay({"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "WPRPBWR", "YYBPYPR", "BBYRBPW"});
    Board* board = scene.board();
    board->StartGame();
    ScoreManager* score = ScoreManager::Inst();
    board->SwitchTiles(board->TileAt(2, 1), board->TileAt(2, 0));
    std::vector<int> comboFrames;
    int last = 0;
    for (int frame = 0; frame < 90; ++frame) {
        scene.Step();
        if (score->ComboCount != last) {
            last = score->ComboCount;
            comboFrames.push_back(frame);
        }
    }
    ASSERT_GE(comboFrames.size(), 2u);
    EXPECT_EQ(comboFrames[1] - comboFrames[0], 27);  // 0.8 s shown + 0.1 s before the next
}

TEST(Board, PiecesThatFallIntoALineAreClearedBeforeTheRefill) {
    ThreeMatchScene scene;
    // The swap lines up three reds along the bottom; the pieces above fall onto a row of pinks.
    scene.Lay({"BPWYRBP", "WYRBPWY", "RBPWYRB", "PWYRBPW", "YRBWWYR", "BPRYRBW", "RRPPYWB"});
    Board* board = scene.board();
    board->StartGame();
    ScoreManager* score = ScoreManager::Inst();
    board->SwitchTiles(board->TileAt(2, 0), board->TileAt(2, 1));
    int frames = 0;
    while (score->ComboCount < 2 && frames < 120) {
        scene.Step();
        ++frames;
    }
    ASSERT_EQ(score->ComboCount, 2);
    // The fallen line is shown while the emptied tops of the first line's columns still wait for the refill.
    EXPECT_EQ(board->PieceAt(0, 6), nullptr);
    EXPECT_EQ(score->deletedPieceCount, 6);
    ASSERT_TRUE(scene.UntilIdle());
    EXPECT_GE(score->totalScore, ScoreManager::ChainScore(6, 2));
}

TEST(ScoreManager, AChainScoresItsPiecesTimesItsGroups) {
    struct Case {
        int pieces, groups, score;
    };
    for (const Case c : {Case{3, 1, 100}, Case{4, 1, 134}, Case{5, 1, 167}, Case{6, 2, 400}, Case{9, 3, 900},
                         Case{0, 0, 0}}) {
        EXPECT_EQ(ScoreManager::ChainScore(c.pieces, c.groups), c.score) << c.pieces << " x " << c.groups;
    }
}

}  // namespace
}  // namespace quill
