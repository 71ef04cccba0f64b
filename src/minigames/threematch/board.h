// Board: the three-match grid of tiles and pieces: building and filling it, framing the camera, finding
// lines, turning drags into swaps, the clear-collapse-refill chain, and the end of the round.
#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "minigames/threematch/game_piece.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill {

class Tile;

class Board : public platform::SingletonComponent<Board> {
public:
    // Lists of pieces as the searches return them: ordered, each piece once, valid within the frame.
    using PieceList = std::vector<GamePiece*>;
    // A piece kept over waits: empty once destroyed, with the cell it had when it was taken.
    struct HeldPiece {
        platform::Ref<GamePiece> piece;
        int xIndex = 0;
        int yIndex = 0;
    };
    using HeldPieces = std::vector<HeldPiece>;

    static constexpr int FillIterations = 100;
    static constexpr float FirstFillMoveTime = 0.5f;
    static constexpr float RefillMoveTime = 0.1f;
    static constexpr float SwapTime = 0.08f;
    static constexpr float CollapseTimePerCell = 0.04f;
    static constexpr float GroupShowDelay = 0.1f;
    static constexpr float GroupShowSeconds = 0.8f;
    static constexpr float PassPause = 0.05f;
    static constexpr float ChainEndPause = 0.15f;
    static constexpr float RoundEndPause = 0.5f;
    static constexpr int MatchLength = 3;
    static constexpr float TileTint[4] = {116.0f / 255.0f, 188.0f / 255.0f, 175.0f / 255.0f, 197.0f / 255.0f};

    // Scene settings.
    int width = 7;
    int height = 7;
    platform::Template tileTemplate;
    std::vector<platform::Template> pieceTemplates;  // one per colour

    float boardSize = 1.0f;
    std::vector<platform::Ref<Tile>> m_allTiles;  // [x * height + y]
    platform::Ref<Tile> m_clickedTile;
    platform::Ref<Tile> m_targetTile;
    bool m_playerInputEnabled = false;
    bool isMatchingProcess = false;
    bool IsPlayingGame = false;

    // ---- board (set-up, fill, search, gestures) ----
    void SetupCamera();
    float GetCameraYOffset() const;
    void SetupTiles();
    void FillBoard(float moveTime);
    GamePiece* FillRandomAt(int x, int y, float moveTime);
    const platform::Template* GetRandomGamePiece();
    void PlaceGamePiece(GamePiece* gamePiece, int x, int y);
    bool IsWithinBounds(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    void ClearPieceAt(int x, int y);
    bool HasMatchOnFill(int x, int y, int minLength = MatchLength);

    std::optional<PieceList> FindMatches(int startX, int startY, glm::vec2 searchDirection, int minLength);
    std::optional<PieceList> FindHorizontalMatches(int x, int y, int minLength = MatchLength);
    std::optional<PieceList> FindVerticalMatches(int x, int y, int minLength = MatchLength);
    PieceList FindMatchesAt(int x, int y, int minLength = MatchLength);
    PieceList FindMatchesAt(const PieceList& gamePieces, int minLength = MatchLength);
    PieceList FindAllMatches();

    void ClickTile(Tile* tile);
    void DragToTile(Tile* tile);
    void ReleaseTile();
    static bool IsNextTo(const Tile& start, const Tile& end);
    void SwitchTiles(Tile* clickedTile, Tile* targetTile);
    void StartGame() {
        IsPlayingGame = true;
        m_playerInputEnabled = true;
    }

    // The piece in a cell, or nullptr (empty, or outside the board).
    GamePiece* PieceAt(int x, int y) const {
        return IsWithinBounds(x, y) ? m_allGamePieces[Cell(x, y)] : nullptr;
    }
    Tile* TileAt(int x, int y) const;
    // A piece being destroyed leaves its cell (when it still holds it).
    void ForgetPiece(const GamePiece& piece);

    // ---- clearing, collapse and refill ----
    void ClearAndRefillBoard(const PieceList& gamePieces);
    static bool IsGrouped(const std::vector<PieceList>& groups, const GamePiece* gamePiece);
    // The groups a chain pass shows one by one: each the lines through a piece and every line crossing
    // them; two parallel lines that share no piece are two groups.
    std::vector<PieceList> GroupMatches(const HeldPieces& gamePieces);
    void HighlightPieces(const HeldPieces& group);
    void ClearPieceAt(const HeldPieces& gamePieces);
    void ClearPieceAt(const PieceList& gamePieces);
    PieceList CollapseColumn(int column, float collapseTime = CollapseTimePerCell);
    PieceList CollapseColumn(const std::vector<int>& columns);
    static std::vector<int> GetColumns(const HeldPieces& gamePieces);
    bool IsCollapsed(const HeldPieces& gamePieces) const;
    void ClearBoard();
    static HeldPieces Hold(const PieceList& gamePieces);

protected:
    void OnFirstRun() override;
    // Ends the round once the clock is out, after any chain still running.
    void OnFrame() override;

private:
    platform::Routine SwitchTilesRoutine(platform::Ref<Tile> clickedTile, platform::Ref<Tile> targetTile);
    platform::Routine ClearAndRefillBoardRoutine(HeldPieces gamePieces);
    platform::Routine ClearAndCollapseRoutine(HeldPieces gamePieces);
    platform::Routine RefillRoutine();
    platform::Routine EndRoundRoutine();

    int Cell(int x, int y) const { return x * height + y; }
    // Same-coloured pieces met walking from (x, y) by (dx, dy), the start excluded.
    int Walk(int x, int y, int dx, int dy, GamePiece::MatchValue value) const;
    // Appends the row or column line through (x, y) to `out` (each piece once, by `mark`).
    bool AppendLine(int x, int y, bool horizontal, int minLength, PieceList& out, uint32_t mark) const;
    void AppendMatchesAt(int x, int y, int minLength, PieceList& out, uint32_t mark) const;
    uint32_t NextMark() const { return ++unionMark_; }
    GamePiece* MakePieceAt(const platform::Template* tmpl, int x, int y, float moveTime);
    // The colour a template's pieces have, once one of them has been made.
    std::optional<GamePiece::MatchValue> KnownValueOf(const platform::Template* tmpl) const;
    // Whether a piece of `value` at (x, y) would end a line with the cells to its left or below.
    bool WouldMatchOnFill(int x, int y, GamePiece::MatchValue value, int minLength) const;

    // Raw pointers are safe here: every piece is a child of the board, and one that is destroyed leaves
    // its cell (ForgetPiece) before it is freed. The searches run many times a frame, so no id look-ups.
    std::vector<GamePiece*> m_allGamePieces;  // [x * height + y]
    mutable uint32_t unionMark_ = 0;
    std::vector<std::optional<GamePiece::MatchValue>> templateValues_;  // by template index
};

}  // namespace quill
