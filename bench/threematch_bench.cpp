// Benchmarks of the three-match board: the whole-board line search, the first fill without ready lines,
// and a chain resolved step by step (find, group, remove, collapse, refill, again) without its waits.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "build_config.h"
#include "minigames/threematch/board.h"
#include "platform/app/frame_driver.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "scenes/game_scenes.h"

namespace {

using quill::Board;
using quill::platform::DriverOptions;
using quill::platform::FrameDriver;

// The real scene, headless, with a board of `size` x `size` that has settled after its first fill.
std::unique_ptr<FrameDriver> ThreeMatchScene(int size) {
    DriverOptions options;
    options.clockStart = 1'800'000'000;
    options.randomSeed = 5;
    options.stringsDir = std::filesystem::path(QUILL_ASSET_DIR) / "strings";
    options.releaseVerticesWithoutRenderer = true;
    auto game = std::make_unique<FrameDriver>(
        options, [](quill::platform::SceneManager& scenes) { quill::RegisterGameScenes(scenes); });
    game->Start("ThreeMatch");
    Board::Inst()->width = size;
    Board::Inst()->height = size;
    game->Step(30);
    return game;
}

void BM_FindAllMatches8x8(benchmark::State& state) {
    auto game = ThreeMatchScene(8);
    Board* board = Board::Inst();
    // One ready line, so the search also builds a result.
    board->PlaceGamePiece(board->PieceAt(1, 0), 1, 0);
    for (auto _ : state) benchmark::DoNotOptimize(board->FindAllMatches());
}
BENCHMARK(BM_FindAllMatches8x8);

// The board emptied, then filled as at the scene's start (new pieces, retries until no line forms).
void BM_FirstFill8x8(benchmark::State& state) {
    auto game = ThreeMatchScene(8);
    Board* board = Board::Inst();
    for (auto _ : state) {
        state.PauseTiming();
        board->ClearBoard();
        game->Step(1);  // frees the removed pieces
        state.ResumeTiming();
        board->FillBoard(Board::FirstFillMoveTime);
    }
}
BENCHMARK(BM_FirstFill8x8);

// A chain from a swap's lines to a board without any: every step the routines take, none of the waits.
void BM_ChainResolution8x8(benchmark::State& state) {
    auto game = ThreeMatchScene(8);
    Board* board = Board::Inst();
    int passes = 0, chains = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board->ClearBoard();
        game->Step(1);
        board->FillBoard(0.0f);
        // A line of three across the bottom row, the colour of the piece at (0, 0).
        for (int x = 1; x < 3; ++x) {
            quill::GamePiece* p = board->PieceAt(x, 0);
            p->matchValue = board->PieceAt(0, 0)->matchValue;
        }
        state.ResumeTiming();
        Board::PieceList matches = board->FindAllMatches();
        while (!matches.empty()) {
            const Board::HeldPieces held = Board::Hold(matches);
            for (const Board::PieceList& group : board->GroupMatches(held)) board->ClearPieceAt(group);
            const std::vector<int> columns = Board::GetColumns(held);
            Board::PieceList moved = board->CollapseColumn(columns);
            for (Board::PieceList found = board->FindMatchesAt(moved); !found.empty();
                 found = board->FindMatchesAt(moved)) {
                board->ClearPieceAt(found);
                moved = board->CollapseColumn(Board::GetColumns(Board::Hold(found)));
            }
            board->FillBoard(Board::RefillMoveTime);
            matches = board->FindAllMatches();
            ++passes;
        }
        ++chains;
    }
    state.counters["passes/chain"] = benchmark::Counter(static_cast<double>(passes) / chains);
}
BENCHMARK(BM_ChainResolution8x8);

}  // namespace
