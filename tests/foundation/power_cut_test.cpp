// A power cut at any point of play: every file the store writes is traced through SQLite's file layer, and
// the files are rebuilt as the disk would hold them after each write, truncation, sync and deletion.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "pet/behaviour/brain.h"
#include "platform/store/settings_store.h"
#include "platform/store/trace_vfs.h"
#include "test_support.h"

namespace quill {
namespace {

using platform::SettingsStore;
using testing::TempDir;
using testing::TestClockStart;
using testing::TraceVfs;

// What the store's file held after one commit, and how far into the trace that commit had got.
struct Commit {
    // Trace operations recorded when the commit was reported. A cut at this number or later
    // includes all the writes the commit had made by then.
    size_t ops;
    // Whether the store reported the commit as durable; one that is not may be lost in a cut
    // without failing the test.
    bool durable;
    // A full copy of the store, so a reopened file can be compared as a whole and a blend of two
    // commits matches neither.
    std::map<std::string, SettingsStore::Value> values;
};

// The observer keeps references to all three arguments, so the trace and the list must outlive the
// store's last commit.
void Watch(SettingsStore& store, const TraceVfs& trace, std::vector<Commit>& commits) {
    store.SetCommitObserver([&store, &trace, &commits](bool durable) {
        commits.push_back({trace.OpCount(), durable, store.Values()});
    });
}

// Runs the meal to its end. The first five frames are stepped regardless, because the command may
// not have started yet, and 1200 frames is the limit if it does not finish.
void Feed(platform::FrameDriver& game) {
    FeedBtn::Inst()->TapFeedBtn();
    for (int i = 0; i < 30 * 40 && (Brain::Inst()->IsPlayingCommand() || i < 5); ++i) game.Step();
}

std::string Describe(const std::map<std::string, SettingsStore::Value>& values) {
    std::string out;
    for (const auto& [key, value] : values) {
        out += key + "=";
        if (const auto* i = std::get_if<int64_t>(&value))
            out += std::to_string(*i);
        else if (const auto* f = std::get_if<float>(&value))
            out += std::to_string(*f);
        else
            out += "'" + std::get<std::string>(value).substr(0, 12) + "'";
        out += " ";
    }
    return out;
}

TEST(PowerCut, NothingSavedIsLostAndNoFileIsDamagedWhereverThePowerGoes) {
    TempDir dir;
    // The empty store counts as a durable commit at operation 0, so cuts before the first save
    // also have a state to match.
    std::vector<Commit> commits{{0, true, {}}};
    TraceVfs::Trace trace;
    {
        TraceVfs tracing;
        {
            // The inner scope closes this store before the game opens the same directory.
            SettingsStore seed(dir.Path(), TestClockStart);
            Watch(seed, tracing, commits);
            seed.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
            seed.SetString(PlayerPrefsKeys::name, "Pip");
            seed.SetInt(PlayerPrefsKeys::stomach, 40);
            seed.SetInt(PlayerPrefsKeys::feeling, 60);
            seed.SetInt(PlayerPrefsKeys::unixTimeOfLastPlay, TestClockStart);
            seed.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - 5 * 86400);
            ASSERT_TRUE(seed.Save());
        }
        auto game = testing::MakeGame(testing::GameOptions(dir.Path()));
        Watch(game->GetWorld().Store(), tracing, commits);
        ASSERT_TRUE(game->Start("Garden"));
        game->StepSeconds(3);
        Feed(*game);
        game->StepSeconds(3);  // the store's own flush of what the meal left to it
        game->Background(2 * 3600);
        game->StepSeconds(2);
        Feed(*game);
        game->Quit();
        // Destroys the game while tracing is still active, so that whatever it writes on closing
        // is in the trace copied next.
        game.reset();
        trace = tracing.Recorded();
    }
    // Guards against a run that saved almost nothing, in which the loop below would pass without
    // testing much.
    ASSERT_GT(commits.size(), 6u);
    ASSERT_GT(trace.SyncCount(), 3u);
    size_t durableCommits = 0;
    for (const Commit& c : commits) durableCommits += c.durable;
    ASSERT_GT(durableCommits, 4u) << "the meals' stats are saved at once";

    int cutPoint = 0;
    for (size_t cut = 0; cut <= trace.ops.size(); ++cut) {
        // The last commit known durable before the cut, and the one in flight at it.
        size_t lastDurable = 0, inFlight = commits.size() - 1;
        // With commits at 0, 10 and 30 durable and one at 20 not, a cut at 25 gives 10 as the last
        // durable and 30 as the one in flight. The commit in flight is allowed because its writes
        // may reach the disk before it is reported.
        for (size_t j = 0; j < commits.size(); ++j) {
            if (commits[j].ops <= cut && commits[j].durable) lastDurable = j;
            if (commits[j].ops > cut) {
                inFlight = j;
                break;
            }
        }
        // Tries both extremes for data not yet synced: all of it lost, or all of it kept.
        for (bool keepUnsynced : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "cut after " << cut << " of " << trace.ops.size()
                                              << (keepUnsynced ? " (unsynced writes kept)" : ""));
            const std::filesystem::path image = dir.Path() / ("cut-" + std::to_string(cutPoint++));
            std::filesystem::create_directories(image);
            TraceVfs::WriteImage(trace.ImageAt(cut, keepUnsynced), image);
            SettingsStore reopened(image, TestClockStart);
            ASSERT_FALSE(reopened.MovedAsideTo().has_value()) << "the file is damaged";
            ASSERT_TRUE(reopened.UnreadableKeys().empty());
            ASSERT_FALSE(reopened.IsReadOnly());
            bool matches = false;
            // Any state from the last durable commit to the one in flight will do. An older one
            // would mean that a finished save was lost.
            for (size_t j = lastDurable; j <= inFlight && !matches; ++j)
                matches = reopened.Values() == commits[j].values;
            ASSERT_TRUE(matches) << "holds " << Describe(reopened.Values()) << "\nlast saved "
                                 << Describe(commits[lastDurable].values);
            std::filesystem::remove_all(image);
        }
    }
}

}  // namespace
}  // namespace quill
