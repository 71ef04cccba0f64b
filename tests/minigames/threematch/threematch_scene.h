// The headless three-match scene for tests: boards laid out from text, drags injected as a finger would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minigames/threematch/board.h"
#include "minigames/threematch/guide_panel.h"
#include "minigames/threematch/tile.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "test_support.h"

namespace quill::testing {

struct ThreeMatchScene {
    std::unique_ptr<platform::FrameDriver> game;

    // Starts the scene; a size other than the default is set before the board first runs.
    explicit ThreeMatchScene(uint64_t seed = 7, int width = 0, int height = 0) {
        platform::DriverOptions options = GameOptions();
        options.randomSeed = seed;
        game = MakeGame(options);
        EXPECT_TRUE(game->Start("ThreeMatch"));
        if (width > 0) board()->width = width;
        if (height > 0) board()->height = height;
        game->Step(1);
    }

    platform::World& world() { return game->GetWorld(); }
    // Taps start and waits out the 3-2-1 countdown: the round runs and the board takes drags.
    void StartRound() {
        GuidePanel::Inst()->TapStartBtn();
        Seconds(3.2);
        EXPECT_TRUE(board()->IsPlayingGame);
    }
    Board* board() { return Board::Inst(); }
    void Step(int frames = 1) { game->Step(frames); }
    void Seconds(double s) { game->StepSeconds(s); }

    // Lays the board out from rows of letters, top row first: B(lue) P(ink) W(hite) Y(ellow) R(ed), '.'
    // empty.
    void Lay(const std::vector<std::string>& rows) {
        Board* b = board();
        b->ClearBoard();
        ASSERT_EQ(static_cast<int>(rows.size()), b->height);
        for (int r = 0; r < b->height; ++r) {
            ASSERT_EQ(static_cast<int>(rows[r].size()), b->width) << rows[r];
            for (int x = 0; x < b->width; ++x) {
                const int value = std::string("BPWYR").find(rows[r][x]);
                if (rows[r][x] == '.') continue;
                ASSERT_GE(value, 0) << rows[r][x];
                platform::Object* o = world().Scenes().Instantiate(b->pieceTemplates[value], &b->GetObject());
                GamePiece* piece = o->GetComponent<GamePiece>();
                piece->Init(b);
                b->PlaceGamePiece(piece, x, b->height - 1 - r);
            }
        }
    }
    // The board as rows of letters, top row first.
    std::vector<std::string> Rows() {
        Board* b = board();
        std::vector<std::string> rows;
        for (int y = b->height - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < b->width; ++x) {
                const GamePiece* p = b->PieceAt(x, y);
                row += p ? "BPWYR"[static_cast<int>(p->matchValue)] : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Where the centre of cell (x, y) is on the window.
    glm::vec2 CellOnScreen(int x, int y) {
        const platform::DisplaySettings& d = world().Display();
        const glm::vec3 p = platform::Camera::Main()->WorldToScreenPoint(
            {static_cast<float>(x), static_cast<float>(y), 0.0f},
            {static_cast<float>(d.windowWidth), static_cast<float>(d.windowHeight)});
        return {p.x, p.y};
    }
    // A finger pressed on one cell, moved over the listed cells a frame each, and lifted on the last.
    void Drag(const std::vector<glm::ivec2>& cells) {
        platform::Input& in = world().GetInput();
        const glm::vec2 from = CellOnScreen(cells.front().x, cells.front().y);
        in.InjectFingerDown(0, from);
        Step();
        for (size_t i = 1; i < cells.size(); ++i) {
            in.InjectFingerMove(0, CellOnScreen(cells[i].x, cells[i].y));
            Step();
        }
        in.InjectFingerUp(0, CellOnScreen(cells.back().x, cells.back().y));
        Step();
    }
    void Swipe(int x, int y, int dx, int dy) { Drag({{x, y}, {x + dx, y + dy}}); }

    // Waits until the board takes swaps again (a chain or swap has ended), at most `limit` seconds.
    bool UntilIdle(double limit = 20.0) {
        for (int i = 0; i < static_cast<int>(limit * 30.0); ++i) {
            if (board()->m_playerInputEnabled && !board()->isMatchingProcess) return true;
            Step();
        }
        return false;
    }
};

}  // namespace quill::testing
