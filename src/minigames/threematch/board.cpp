// Board: building, filling, camera framing, line search, gestures, swaps and the end of the round.
#include "minigames/threematch/board.h"

#include <algorithm>
#include <cmath>

#include "audio/music_player.h"
#include "minigames/threematch/guide_panel.h"
#include "minigames/threematch/tile.h"
#include "minigames/threematch/time_observer.h"
#include "platform/device/haptics.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill {

using platform::Wait;

// Builds the three-match grid, searches it for lines and turns a drag into a swap. The first run
// sizes both cell arrays before making tiles and pieces, because PieceAt indexes m_allGamePieces
// without checking its size. A gesture stores a clicked tile and a neighbour; the release starts a
// routine that swaps their pieces, searches both cells and hands the lines found to
// ClearAndRefillBoard. The searches share m_allGamePieces and stamp pieces with a fresh mark, so a
// list holds a piece once. The frame update watches the clock and starts the end of the round.
void Board::OnFirstRun() {
    const platform::DisplaySettings& display = GetWorld().Display();
    const float ratio = static_cast<float>(display.windowHeight) / static_cast<float>(display.windowWidth);
    // A tall window gets the thin margin: 1080 by 1920 has ratio 1.78 and takes 0.25, a square one
    // takes 1.0. SetupCamera reads the value, so it has to be set first.
    boardSize = ratio > 1.5f ? 0.25f : 1.0f;
    SetupCamera();
    m_allTiles.assign(static_cast<size_t>(width * height), {});
    m_allGamePieces.assign(static_cast<size_t>(width * height), nullptr);
    SetupTiles();
    FillBoard(FirstFillMoveTime);
}

// Picks a band by window height over width: 1080 by 1920 is 1.78 and gives 4.7, 1080 by 2400 is
// 2.22 and gives 6.2. A ratio of exactly 1.5 belongs to the middle band.
float Board::GetCameraYOffset() const {
    const platform::DisplaySettings& display = GetWorld().Display();
    const float r = static_cast<float>(display.windowHeight) / static_cast<float>(display.windowWidth);
    if (r < 1.5f) return 3.5f;
    if (r < 1.9f) return 4.7f;
    return 6.2f;
}

void Board::SetupCamera() {
    platform::Camera* camera = platform::Camera::Main();
    if (!camera) return;
    const platform::DisplaySettings& display = GetWorld().Display();
    const float aspect = static_cast<float>(display.windowWidth) / static_cast<float>(display.windowHeight);
    camera->projection = platform::Camera::Projection::Orthographic;
    // Cells sit on whole coordinates from 0, so seven columns are centred at x = 3. With offset
    // 4.7 the camera's y is (4.7 + 7) / 2 = 5.85, above the middle row at 3, which puts the grid
    // in the lower part of the view.
    camera->GetTransform().SetPosition({(static_cast<float>(width) - 1.0f) * 0.5f,
                                        (GetCameraYOffset() + static_cast<float>(height)) * 0.5f, -10.0f});
    // Half the view's height, as the larger of what rows and columns ask for. For 7 by 7 with
    // margin 0.25 and aspect 0.5625, the rows ask for 3.75 and the columns for 3.75 / 0.5625 =
    // 6.67, so the width decides.
    camera->orthographicSize = std::max(boardSize + static_cast<float>(height) * 0.5f,
                                        (boardSize + static_cast<float>(width) * 0.5f) / aspect);
}

void Board::SetupTiles() {
    platform::SceneManager& scenes = GetWorld().Scenes();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            platform::Object* o = scenes.Instantiate(tileTemplate, &GetObject());
            o->GetTransform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
            o->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (auto* sprite = o->GetComponentInChildren<platform::SpriteRenderer>(true)) {
                sprite->color = platform::Color{TileTint[0], TileTint[1], TileTint[2], TileTint[3]};
            }
            o->SetName("Tile (" + std::to_string(x) + "," + std::to_string(y) + ")");
            Tile* tile = o->GetComponent<Tile>();
            if (!tile) tile = o->AddComponent<Tile>();
            tile->Init(x, y, this);
            m_allTiles[static_cast<size_t>(Cell(x, y))] = tile;
        }
    }
}

Tile* Board::TileAt(int x, int y) const {
    if (!IsWithinBounds(x, y) || m_allTiles.empty()) return nullptr;
    return m_allTiles[static_cast<size_t>(Cell(x, y))].Get();
}

// Fills only empty cells, so the same code serves the first fill and each refill. It goes column
// by column from the bottom up, which is why looking left and down is enough on an empty board. In
// a refill, older pieces to the right or above can still complete a line; the chain finds those
// with FindAllMatches.
void Board::FillBoard(float moveTime) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (PieceAt(x, y)) continue;
            // Counts down from 100 to 0, so a cell gets at most 101 draws. The last one is kept
            // even if it completes a line, which ends the loop when no colour fits. A failed draw
            // leaves no piece, hence no match, and the cell stays empty.
            for (int n = FillIterations;; --n) {
                const platform::Template* tmpl = GetRandomGamePiece();
                // A draw whose colour is known to complete a line here is refused without making the piece
                // only to destroy it: the same draws, tries and kept piece, at a third of the cost.
                const std::optional<GamePiece::MatchValue> known = KnownValueOf(tmpl);
                if (n > 0 && known && WouldMatchOnFill(x, y, *known, MatchLength)) continue;
                MakePieceAt(tmpl, x, y, moveTime);
                if (n == 0) {
                    platform::log::Info("BOARD FillBoard: max iterations reached! =====================");
                    break;
                }
                if (!HasMatchOnFill(x, y, MatchLength)) break;
                ClearPieceAt(x, y);
            }
        }
    }
}

// The template must point into pieceTemplates, since its distance from the first element is the
// index. The answer is empty until MakePieceAt has made a piece from that template and noted its
// colour.
std::optional<GamePiece::MatchValue> Board::KnownValueOf(const platform::Template* tmpl) const {
    if (!tmpl) return std::nullopt;
    const size_t index = static_cast<size_t>(tmpl - pieceTemplates.data());
    return index < templateValues_.size() ? templateValues_[index] : std::nullopt;
}

// The cell itself counts as 1 and need not be filled yet. With two pieces of this colour directly
// to the left, Walk gives 2 and 1 + 2 reaches a minLength of 3.
bool Board::WouldMatchOnFill(int x, int y, GamePiece::MatchValue value, int minLength) const {
    return 1 + Walk(x, y, -1, 0, value) >= minLength || 1 + Walk(x, y, 0, -1, value) >= minLength;
}

const platform::Template* Board::GetRandomGamePiece() {
    if (pieceTemplates.empty()) {
        platform::log::Warn("BOARD: no piece templates");
        return nullptr;
    }
    // The index is used unchecked, so the range has to exclude its upper end.
    const int index = GetWorld().Rng().Range(0, static_cast<int>(pieceTemplates.size()));
    const platform::Template& tmpl = pieceTemplates[static_cast<size_t>(index)];
    if (!tmpl.build) {
        platform::log::Warn("BOARD: piece template {} is empty", index);
        return nullptr;
    }
    return &tmpl;
}

GamePiece* Board::FillRandomAt(int x, int y, float moveTime) {
    return MakePieceAt(GetRandomGamePiece(), x, y, moveTime);
}

// The new piece enters the grid at once, while it is still moving into view, so FillBoard can test
// it and the next cells against it. Returns nullptr for a missing template or one without a
// GamePiece; the object made from the latter is destroyed again.
GamePiece* Board::MakePieceAt(const platform::Template* tmpl, int x, int y, float moveTime) {
    if (!tmpl) return nullptr;
    platform::Object* o = GetWorld().Scenes().Instantiate(*tmpl, &GetObject());
    GamePiece* piece = o->GetComponent<GamePiece>();
    if (!piece) {
        platform::log::Warn("BOARD: piece template {} has no GamePiece", tmpl->name);
        platform::Destroy(o);
        return nullptr;
    }
    const size_t index = static_cast<size_t>(tmpl - pieceTemplates.data());
    if (index < pieceTemplates.size()) {
        if (templateValues_.size() < pieceTemplates.size()) templateValues_.resize(pieceTemplates.size());
        templateValues_[index] = piece->matchValue;
    }
    piece->Init(this);
    PlaceGamePiece(piece, x, y);
    // PlaceGamePiece has just put the piece on its cell, so the raised starting point must be set
    // after it. From two units up, Move then brings it down to (x, y).
    o->GetTransform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y) + 2.0f, 0.0f});
    piece->Move(x, y, moveTime);
    return piece;
}

void Board::PlaceGamePiece(GamePiece* gamePiece, int x, int y) {
    if (!gamePiece) {
        platform::log::Warn("BOARD:  Invalid GamePiece!");
        return;
    }
    platform::Transform& t = gamePiece->GetTransform();
    t.SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Outside the board the piece still gets its position and coordinates, but no cell refers to
    // it.
    if (IsWithinBounds(x, y)) m_allGamePieces[static_cast<size_t>(Cell(x, y))] = gamePiece;
    gamePiece->SetCoord(x, y);
}

void Board::ClearPieceAt(int x, int y) {
    GamePiece* piece = PieceAt(x, y);
    if (!piece) return;
    // The cell is emptied before the object goes, so a search or a new draw in the same frame no
    // longer meets the piece.
    m_allGamePieces[static_cast<size_t>(Cell(x, y))] = nullptr;
    platform::Destroy(&piece->GetObject());
}

void Board::ForgetPiece(const GamePiece& piece) {
    if (!IsWithinBounds(piece.xIndex, piece.yIndex) || m_allGamePieces.empty()) return;
    GamePiece*& cell = m_allGamePieces[static_cast<size_t>(Cell(piece.xIndex, piece.yIndex))];
    // The cell may already be empty or hold a successor, as after ClearPieceAt and a refill; only
    // the piece's own entry may be wiped.
    if (cell == &piece) cell = nullptr;
}

// ---- line search ----

int Board::Walk(int x, int y, int dx, int dy, GamePiece::MatchValue value) const {
    const int longest = std::max(width, height);
    if (longest - 1 < 2) return 0;
    int found = 0;
    // Takes at most longest - 2 steps, which is 5 on a 7 by 7 board. The board's edge, an empty
    // cell or another colour ends the walk sooner, because PieceAt gives nullptr outside the grid.
    for (int step = 1; step <= longest - 2; ++step) {
        const GamePiece* next = PieceAt(x + dx * step, y + dy * step);
        if (!next || next->matchValue != value) break;
        ++found;
    }
    return found;
}

std::optional<Board::PieceList> Board::FindMatches(int startX, int startY, glm::vec2 searchDirection,
                                                   int minLength) {
    GamePiece* start = PieceAt(startX, startY);
    if (!start) return std::nullopt;
    // The cast cuts towards zero after clamping: 2.5 becomes 1, but 0.7 becomes 0 and adds no step
    // on that axis.
    const int dx = static_cast<int>(std::clamp(searchDirection.x, -1.0f, 1.0f));
    const int dy = static_cast<int>(std::clamp(searchDirection.y, -1.0f, 1.0f));
    PieceList list{start};
    // A zero direction would meet the start again, which a walk never appends.
    const int steps = dx == 0 && dy == 0 ? 0 : Walk(startX, startY, dx, dy, start->matchValue);
    for (int i = 1; i <= steps; ++i) list.push_back(PieceAt(startX + dx * i, startY + dy * i));
    if (static_cast<int>(list.size()) < minLength) return std::nullopt;
    return list;
}

// Both halves of a line are searched with a length of 2, so a lone start piece is no half at all: the
// line is the start, the pieces one way, then the pieces the other way.
bool Board::AppendLine(int x, int y, bool horizontal, int minLength, PieceList& out, uint32_t mark) const {
    GamePiece* start = PieceAt(x, y);
    if (!start) return false;
    const int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
    // A middle piece sees both sides: with one match each way, 1 + 1 + 1 reaches 3. The start may
    // therefore stand anywhere in the line.
    const int forward = Walk(x, y, dx, dy, start->matchValue);
    const int backward = Walk(x, y, -dx, -dy, start->matchValue);
    if (forward + backward == 0 || 1 + forward + backward < minLength) return false;
    auto add = [&out, mark](GamePiece* p) {
        // A piece stamped with this mark is already in the list. Calls that share a mark build one
        // union, so a corner piece of a row and a column is added once; a new list needs a new
        // mark.
        if (p->listMark == mark) return;
        p->listMark = mark;
        out.push_back(p);
    };
    add(start);
    for (int i = 1; i <= forward; ++i)
        add(m_allGamePieces[static_cast<size_t>(Cell(x + dx * i, y + dy * i))]);
    for (int i = 1; i <= backward; ++i)
        add(m_allGamePieces[static_cast<size_t>(Cell(x - dx * i, y - dy * i))]);
    return true;
}

void Board::AppendMatchesAt(int x, int y, int minLength, PieceList& out, uint32_t mark) const {
    AppendLine(x, y, true, minLength, out, mark);
    AppendLine(x, y, false, minLength, out, mark);
}

std::optional<Board::PieceList> Board::FindHorizontalMatches(int x, int y, int minLength) {
    PieceList list;
    if (!AppendLine(x, y, true, minLength, list, NextMark())) return std::nullopt;
    return list;
}

std::optional<Board::PieceList> Board::FindVerticalMatches(int x, int y, int minLength) {
    PieceList list;
    if (!AppendLine(x, y, false, minLength, list, NextMark())) return std::nullopt;
    return list;
}

Board::PieceList Board::FindMatchesAt(int x, int y, int minLength) {
    PieceList list;
    AppendMatchesAt(x, y, minLength, list, NextMark());
    return list;
}

// One mark covers the whole loop, so pieces of the same line do not add it again. Null entries are
// skipped, and each search starts from the piece's current coordinates.
Board::PieceList Board::FindMatchesAt(const PieceList& gamePieces, int minLength) {
    PieceList list;
    const uint32_t mark = NextMark();
    for (const GamePiece* piece : gamePieces) {
        if (piece) AppendMatchesAt(piece->xIndex, piece->yIndex, minLength, list, mark);
    }
    return list;
}

Board::PieceList Board::FindAllMatches() {
    PieceList list;
    const uint32_t mark = NextMark();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) AppendMatchesAt(x, y, MatchLength, list, mark);
    }
    return list;
}

bool Board::HasMatchOnFill(int x, int y, int minLength) {
    const GamePiece* start = PieceAt(x, y);
    return start && WouldMatchOnFill(x, y, start->matchValue, minLength);
}

// ---- gestures and swaps ----

void Board::ClickTile(Tile* tile) {
    // The first tile stays the start of the gesture until ReleaseTile clears it.
    if (!m_clickedTile) m_clickedTile = tile;
}

void Board::DragToTile(Tile* tile) {
    Tile* clicked = m_clickedTile.Get();
    // Only direct neighbours count, and the latest one wins. Dragging on to a tile further away
    // leaves the last valid target in place.
    if (clicked && tile && IsNextTo(*tile, *clicked)) m_targetTile = tile;
}

void Board::ReleaseTile() {
    Tile* clicked = m_clickedTile.Get();
    Tile* target = m_targetTile.Get();
    if (clicked && target) SwitchTiles(clicked, target);
    // Both are reset even when no swap came about, or ClickTile would keep the old start for the
    // next gesture.
    m_clickedTile.Reset();
    m_targetTile.Reset();
}

bool Board::IsNextTo(const Tile& start, const Tile& end) {
    return (std::abs(start.xIndex - end.xIndex) == 1 && start.yIndex == end.yIndex) ||
           (std::abs(start.yIndex - end.yIndex) == 1 && start.xIndex == end.xIndex);
}

void Board::SwitchTiles(Tile* clickedTile, Tile* targetTile) {
    StartRoutine(SwitchTilesRoutine(clickedTile, targetTile));
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(MusicPlayer::SeType::ThreePieceMove);
    GetWorld().Get<platform::Haptics>().Play(platform::HapticPreset::SoftImpact);
}

// Takes the tiles as Refs because the routine runs over several frames. It gives up before
// changing anything if input is off, a tile is gone or either cell is empty.
platform::Routine Board::SwitchTilesRoutine(platform::Ref<Tile> clickedTile, platform::Ref<Tile> targetTile) {
    if (!m_playerInputEnabled) co_return;
    Tile* clicked = clickedTile.Get();
    Tile* target = targetTile.Get();
    if (!clicked || !target) co_return;
    GamePiece* clickedPiece = PieceAt(clicked->xIndex, clicked->yIndex);
    GamePiece* targetPiece = PieceAt(target->xIndex, target->yIndex);
    if (!clickedPiece || !targetPiece) co_return;
    // The coordinates are copied so that nothing after the waits has to read the tiles again.
    const int cx = clicked->xIndex, cy = clicked->yIndex, tx = target->xIndex, ty = target->yIndex;
    platform::Ref<GamePiece> first = clickedPiece, second = targetPiece;

    m_playerInputEnabled = false;
    // Stopped half way (the scene is leaving), the board is not left refusing swaps for good.
    platform::Defer inputBack{[this] { m_playerInputEnabled = true; }};
    clickedPiece->Move(tx, ty, SwapTime);
    targetPiece->Move(cx, cy, SwapTime);
    co_await Wait::Seconds(SwapTime);
    // The moves land one frame after their time is up and only then write themselves into the grid;
    // the search must see both in their new cells.
    co_await Wait::Until(platform::Owners{first, second}, [&first, &second] {
        const GamePiece* a = first.Get();
        const GamePiece* b = second.Get();
        return (!a || !a->m_isMoving) && (!b || !b->m_isMoving);
    });
    PieceList clickedMatches = FindMatchesAt(cx, cy, MatchLength);
    PieceList targetMatches = FindMatchesAt(tx, ty, MatchLength);
    // Raw piece lists hold only within the frame, and a wait follows, so both results are kept as
    // Refs.
    HeldPieces held = Hold(clickedMatches);
    for (const HeldPiece& h : Hold(targetMatches)) {
        // The lists can overlap when both swapped pieces have the same colour and lie in one line;
        // each piece is taken over once.
        const bool known = std::any_of(held.begin(), held.end(),
                                       [&h](const HeldPiece& k) { return k.piece.Get() == h.piece.Get(); });
        if (!known) held.push_back(h);
    }
    co_await Wait::Seconds(SwapTime);
    PieceList united;
    for (const HeldPiece& h : held) {
        if (GamePiece* p = h.piece.Get()) united.push_back(p);
    }
    if (united.empty()) co_return;  // the guard turns input back on: the pieces stay swapped
    // From here the chain owns the input flag and turns it on when it ends. Without the dismissal,
    // the guard would allow swaps while pieces are still being cleared.
    inputBack.Dismiss();
    ClearAndRefillBoard(united);
}

// ---- the end of the round ----

void Board::OnFrame() {
    const TimeObserver* time = TimeObserver::TryInst();
    if (!time || !time->IsGameOver || !IsPlayingGame) return;
    // Cleared at once so that later frames do not start the routine again; StartGame sets it for
    // the next round.
    IsPlayingGame = false;
    m_playerInputEnabled = false;
    StartRoutine(EndRoundRoutine());
}

platform::Routine Board::EndRoundRoutine() {
    // At 0.5 s this outlasts the two 0.08 s waits of a swap begun just before time-out, which
    // leaves it time to start its chain and raise isMatchingProcess before the check below.
    co_await Wait::Seconds(RoundEndPause);
    // A chain still running at time-out finishes and is scored first.
    co_await Wait::WhileLocal([this] { return isMatchingProcess; });
    if (GuidePanel* panel = GuidePanel::TryInst()) panel->ShowFinishMessage();
}

}  // namespace quill
