// Board: a move's chain: groups shown and removed, columns collapsed, the board refilled and searched
// again until no line is left; the chain is scored once, when it ends.
#include <algorithm>

#include "audio/music_player.h"
#include "minigames/threematch/board.h"
#include "minigames/threematch/score_manager.h"
#include "platform/device/haptics.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill {

using platform::Wait;

// Runs the chain that follows a successful swap. ClearAndRefillBoard starts a routine that shows
// and removes the groups, lets columns fall, refills the gaps and searches the whole grid,
// repeating until no line is left. Falling pieces that form new lines are handled by recursion
// before any refill. Because the routines wait between steps, pieces are carried as HeldPieces,
// and a Ref found empty is skipped. isMatchingProcess is set for the length of the chain, and
// EndRoundRoutine waits for it.
Board::HeldPieces Board::Hold(const PieceList& gamePieces) {
    HeldPieces held;
    held.reserve(gamePieces.size());
    for (GamePiece* p : gamePieces) {
        if (p) held.push_back({p, p->xIndex, p->yIndex});
    }
    return held;
}

void Board::ClearAndRefillBoard(const PieceList& gamePieces) {
    StartRoutine(ClearAndRefillBoardRoutine(Hold(gamePieces)));
}

platform::Routine Board::ClearAndRefillBoardRoutine(HeldPieces gamePieces) {
    isMatchingProcess = true;
    // A chain stopped with the scene leaves no board waiting on it.
    platform::Defer chainOver{[this] { isMatchingProcess = false; }};
    HeldPieces matches = std::move(gamePieces);
    while (true) {
        co_await ClearAndCollapseRoutine(matches);
        co_await Wait::Frame();
        co_await Wait::Seconds(PassPause);
        co_await RefillRoutine();
        co_await Wait::Seconds(PassPause);
        // The refilled pieces already stand in the grid, so the search need not wait for them to
        // land. It covers every cell because a refill can complete lines with older pieces that
        // FillBoard does not look at.
        PieceList found = FindAllMatches();
        if (found.empty()) break;
        matches = Hold(found);
    }
    m_playerInputEnabled = true;
    isMatchingProcess = false;
    // The flag is already down. Left armed, the guard would lower it again after ChainEndPause,
    // when it might belong to a later chain. CompleteCombo follows with no wait between, so the
    // score is complete before EndRoundRoutine can go on.
    chainOver.Dismiss();
    if (ScoreManager* score = ScoreManager::TryInst()) score->CompleteCombo();
    co_await Wait::Seconds(ChainEndPause);
}

bool Board::IsGrouped(const std::vector<PieceList>& groups, const GamePiece* gamePiece) {
    return std::any_of(groups.begin(), groups.end(), [gamePiece](const PieceList& group) {
        return std::find(group.begin(), group.end(), gamePiece) != group.end();
    });
}

// Widens each group by one step: first the lines through the piece, then the lines through every
// piece of those. From the end of a row of three whose other end is the corner of a column of
// three, the first step gives 3 pieces and the second gives 5. Pieces already shown in a group
// start no new one.
std::vector<Board::PieceList> Board::GroupMatches(const HeldPieces& gamePieces) {
    std::vector<PieceList> groups;
    for (const HeldPiece& held : gamePieces) {
        if (IsGrouped(groups, held.piece.Get())) continue;
        const PieceList lines = FindMatchesAt(held.xIndex, held.yIndex, MatchLength);
        PieceList group;
        const uint32_t mark = NextMark();
        for (const GamePiece* p : lines) AppendMatchesAt(p->xIndex, p->yIndex, MatchLength, group, mark);
        // Only a piece no longer in any line gives nothing to show.
        if (!group.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

platform::Routine Board::ClearAndCollapseRoutine(HeldPieces gamePieces) {
    // Taken from the recorded cells up front, since the pieces will be gone when the columns
    // collapse.
    const std::vector<int> columns = GetColumns(gamePieces);
    std::vector<HeldPieces> groups;
    // All groups are worked out before the first is cleared, as removing one could break up lines
    // the search still needs. Each then takes 0.1 + 0.8 s, so two groups take 1.8 s before
    // anything falls.
    for (const PieceList& group : GroupMatches(gamePieces)) groups.push_back(Hold(group));
    for (const HeldPieces& group : groups) {
        co_await Wait::Seconds(GroupShowDelay);
        HighlightPieces(group);
        co_await Wait::Seconds(GroupShowSeconds);
        ClearPieceAt(group);
    }
    while (true) {
        const HeldPieces moving = Hold(CollapseColumn(columns));
        // Over the routines own list of Refs, which a destroyed piece leaves empty.
        co_await Wait::UntilLocal([this, &moving] { return IsCollapsed(moving); });
        PieceList fallen;
        for (const HeldPiece& h : moving) {
            if (GamePiece* p = h.piece.Get()) fallen.push_back(p);
        }
        // Only fallen pieces can have formed new lines; the search from them also picks up resting
        // pieces in the same line.
        PieceList found = FindMatchesAt(fallen, MatchLength);
        if (found.empty()) {
            co_await Wait::Frame();
            co_return;
        }
        // Nothing is refilled at this level, so each recursion has fewer pieces left and the depth
        // is bounded. Afterwards the loop collapses this call's own columns again; if nothing
        // moves, the search is empty and the routine ends.
        co_await ClearAndCollapseRoutine(Hold(found));
    }
}

platform::Routine Board::RefillRoutine() {
    FillBoard(RefillMoveTime);
    co_await Wait::Frame();
}

void Board::HighlightPieces(const HeldPieces& group) {
    if (ScoreManager* score = ScoreManager::TryInst()) {
        score->AddCombo();
        score->AddDeletePieceCount(static_cast<int>(group.size()));
    }
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::ThreePieceMatch);
    GetWorld().Get<platform::Haptics>().Play(platform::HapticPreset::SoftImpact);
    for (const HeldPiece& h : group) {
        if (GamePiece* p = h.piece.Get()) p->PlayMatchEffect();
    }
}

void Board::ClearPieceAt(const HeldPieces& gamePieces) {
    for (const HeldPiece& h : gamePieces) {
        // Uses the piece's present cell rather than the recorded one. A piece shared with an
        // earlier group is already destroyed and is skipped.
        if (GamePiece* p = h.piece.Get()) ClearPieceAt(p->xIndex, p->yIndex);
    }
}

void Board::ClearPieceAt(const PieceList& gamePieces) {
    for (GamePiece* p : gamePieces) {
        if (p) ClearPieceAt(p->xIndex, p->yIndex);
    }
}

// Fills each gap from the bottom with the nearest piece above it, which keeps their order and
// leaves the empty cells on top. With cells 0 and 1 empty, the pieces at 2 and 3 go to 0 and 1,
// each over 2 * 0.04 = 0.08 s.
Board::PieceList Board::CollapseColumn(int column, float collapseTime) {
    PieceList moved;
    for (int destY = 0; destY < height - 1; ++destY) {
        if (PieceAt(column, destY)) continue;
        for (int j = destY + 1; j < height; ++j) {
            GamePiece* piece = PieceAt(column, j);
            if (!piece) continue;
            piece->Move(column, destY, static_cast<float>(j - destY) * collapseTime);
            // The grid changes now, not on landing, so the next gap is judged against the column
            // as it will be.
            m_allGamePieces[static_cast<size_t>(Cell(column, destY))] = piece;
            piece->SetCoord(column, destY);
            m_allGamePieces[static_cast<size_t>(Cell(column, j))] = nullptr;
            if (std::find(moved.begin(), moved.end(), piece) == moved.end()) moved.push_back(piece);
            break;
        }
    }
    return moved;
}

Board::PieceList Board::CollapseColumn(const std::vector<int>& columns) {
    PieceList moved;
    for (int column : columns) {
        for (GamePiece* p : CollapseColumn(column, CollapseTimePerCell)) {
            if (std::find(moved.begin(), moved.end(), p) == moved.end()) moved.push_back(p);
        }
    }
    return moved;
}

std::vector<int> Board::GetColumns(const HeldPieces& gamePieces) {
    std::vector<int> columns;
    for (const HeldPiece& h : gamePieces) {
        if (std::find(columns.begin(), columns.end(), h.xIndex) == columns.end()) columns.push_back(h.xIndex);
    }
    return columns;
}

bool Board::IsCollapsed(const HeldPieces& gamePieces) const {
    return std::all_of(gamePieces.begin(), gamePieces.end(), [](const HeldPiece& h) {
        const GamePiece* p = h.piece.Get();
        // yIndex is already the destination, so the difference is the height still to fall.
        // Destroyed pieces count as landed, or the wait would never end.
        return !p || p->GetTransform().LocalPosition().y - static_cast<float>(p->yIndex) <= 0.001f;
    });
}

void Board::ClearBoard() {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) ClearPieceAt(x, y);
    }
}

}  // namespace quill
