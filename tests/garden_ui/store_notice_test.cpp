// The notice that progress is not being saved, on screen: a window on SDL's offscreen driver, a garden
// whose store another program locks mid-run and then lets go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/player_prefs.h"
#include "garden_ui/btn_canvas.h"
#include "platform/app/sdl_presenter.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;

// Runs a real garden in a hidden window while a second SQLite connection holds the write lock on
// its settings database. The notice is judged both by its object being active and by the colour of
// the pixels drawn, before the lock, during it and after it is released. Frames are counted from
// the moment the store reports a change, so the time the store takes to fail or retry is left out.
constexpr int Width = 270, Height = 480;  // a quarter of the 1080 x 1920 canvas

// The share of the notice's box (960 x 200 at 680 below the top centre) in the panel's cream.
double CreamShareOfNoticeBox(const std::vector<uint8_t>& rgba) {
    int cream = 0, all = 0;
    // In window pixels the box is 240 x 50 around (135, 170), as 680 / 4 = 170. The loops cover
    // 230 x 40 of it, leaving 5 pixels out on each side so that the panel's edge does not count.
    for (int y = 170 - 20; y < 170 + 20; ++y) {
        for (int x = 135 - 115; x < 135 + 115; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * Width + x) * 4];
            ++all;
            if (std::abs(p[0] - 0xFF) <= 8 && std::abs(p[1] - 0xF6) <= 8 && std::abs(p[2] - 0xE9) <= 8)
                ++cream;
        }
    }
    return static_cast<double>(cream) / all;
}

TEST(StoreNotice, ShowsWithinASecondOfTheFirstFailedSaveAndGoesAfterTheFirstGoodOne) {
    // The last argument 0 keeps a video driver that the environment has already chosen.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    static const bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    if (!videoKept) GTEST_SKIP() << "no video: " << SDL_GetError();
    TempDir dir;
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        // A known stomach value, so that the last check can tell a saved meal by any value above
        // 30.
        store.SetInt(PlayerPrefsKeys::stomach, 30);
        store.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - 86400);
        ASSERT_TRUE(store.Save());
    }
    auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
    platform::WindowOptions window;
    window.width = Width;
    window.height = Height;
    window.hidden = true;
    std::string error;
    auto presenter = platform::SdlPresenter::Open(game->GetWorld(), game->GetApp(), window, &error);
    if (!presenter) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(game->Start("Garden"));
    presenter->Attach();
    game->StepSeconds(2);
    platform::Object* canvas = game->GetWorld().Scenes().FindObject("StoreNoticeCanvas");
    ASSERT_TRUE(canvas && !canvas->Children().empty());
    platform::Object* notice = canvas->Children().front().get();  // hidden, so not found by name
    EXPECT_FALSE(notice->ActiveSelf());
    EXPECT_LT(CreamShareOfNoticeBox(presenter->CapturePixels()), 0.05);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.Path() / "settings.db").c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once and keeps it: the game can still read, but its saves fail
    // until the transaction ends.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    FeedBtn::Inst()->TapFeedBtn();  // the meal's stomach writes are saved at once, and fail
    int frames = 0;
    // Gives up after 300 frames, or 10 s, so a save that does not fail ends the test instead of
    // hanging it.
    for (; frames < 30 * 10 && !PlayerPrefs::Store().SavesFailing(); ++frames) game->Step();
    ASSERT_TRUE(PlayerPrefs::Store().SavesFailing());
    int shownAfter = 0;
    for (; shownAfter < 30 && !notice->ActiveSelf(); ++shownAfter) game->Step();
    EXPECT_LE(shownAfter, 1) << "frames from the failed save to the notice";
    game->Step(3);
    const auto shown = presenter->CapturePixels();
    EXPECT_GT(CreamShareOfNoticeBox(shown), 0.3);
    if (const char* shots = std::getenv("QUILL_TEST_SCREENSHOTS"))
        presenter->Screenshot(std::string(shots) + "/store_notice.png");

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    int saved = 0;
    // Waits up to 2400 frames, or 80 s of game time, because the store picks the moment of its
    // retry.
    for (; saved < 30 * 80 && PlayerPrefs::Store().SavesFailing(); ++saved) game->Step();
    ASSERT_FALSE(PlayerPrefs::Store().SavesFailing()) << "a retry saves once the lock is gone";
    EXPECT_FALSE(PlayerPrefs::Store().HasPendingWrites());
    int goneAfter = 0;
    for (; goneAfter < 30 && notice->ActiveSelf(); ++goneAfter) game->Step();
    EXPECT_LE(goneAfter, 1) << "frames from the good save to the notice's going";
    game->Step(3);
    EXPECT_LT(CreamShareOfNoticeBox(presenter->CapturePixels()), 0.05);
    game->Quit();
    // A new store on the same directory shows what really reached the disk. It is opened after the
    // game has quit.
    platform::SettingsStore reopened(dir.Path(), TestClockStart);
    EXPECT_GT(reopened.GetInt(PlayerPrefsKeys::stomach), 30) << "the meal was kept";
}

}  // namespace
}  // namespace quill
