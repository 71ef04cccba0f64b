// The version check: the comparison, the start-up cover's wait, fade and block, the update alert's link, and
// a garden fetching its remote settings from a local HTTP server.
#include <gtest/gtest.h>

#include <chrono>

#include "garden_ui/btn_canvas.h"
#include "local_http_server.h"
#include "pet/behaviour/brain.h"
#include "platform/app/automation.h"
#include "platform/device/app_version.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/sdk/remote_settings.h"
#include "platform/store/durable_file.h"
#include "platform/ui/button.h"
#include "platform/ui/panel_group.h"
#include "services/my_remote_config.h"
#include "services/update_alert_ui.h"
#include "services/version_check_loading.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::LocalHttpServer;
using testing::TempDir;
using Clock = std::chrono::steady_clock;

// Looks for a piece of text in the recent log lines. Tests that rely on it clear those lines
// first, otherwise a line from an earlier case would satisfy the search.
bool Logged(std::string_view text) {
    for (const platform::log::Line& line : platform::log::RecentLines()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

// Reduces a comparison to -1, 0 or 1, so the tests fix just the sign of the result: -7 gives 0 - 1
// = -1.
int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(VersionCheckLoading, CompareReadsVersionsAsNumbersPartByPart) {
    struct Case {
        const char* current;
        const char* latest;
        int expected;
        bool unreadable = false;
    };
    // A result of 0 covers three situations: equal versions, an empty side, and text that cannot
    // be read. The last also logs a line, while an empty side stays silent. Readable versions here
    // have two to four parts made of digits: "1" and "1.2.3.4.5" are both refused, and so is
    // 2147483648, one more than a 32-bit signed integer holds.
    const Case cases[] = {
        {"1.2.0", "1.2.1", -1},
        {"1.2.1", "1.2.1", 0},
        {"1.2", "1.2.0", -1},  // a missing part ranks below a present one
        {"1.2.0", "1.2", 1},
        {"1.2.1", "1.10.0", -1},  // numbers, not text
        {"1.10.0", "1.9.9", 1},
        {"1.0.0.1", "1.0.0", 1},
        {"2.0", "1.99.99.99", 1},
        {"01.2", "1.2", 0},
        {"", "1.0", 0},
        {"1.0", "", 0},
        {"1.2.1", "abc", 0, true},
        {"1.2a", "1.3", 0, true},
        {"1.2.1", "v1.3", 0, true},
        {"1", "2.0", 0, true},
        {"1.2.3.4.5", "1.0", 0, true},
        {"1.-2", "1.0", 0, true},
        {"1..2", "1.0", 0, true},
        {"1.2.", "1.3", 0, true},
        {"1.2", " 1.3", 0, true},
        {"2147483648.0", "1.0", 0, true},
        {"1.0", "99999999999999999999.0", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + " vs " + c.latest);
        platform::log::ClearRecentLines();
        EXPECT_EQ(Sign(VersionCheckLoading::Compare(c.current, c.latest)), c.expected);
        // Checked in both directions: an unreadable version must be logged, and a readable or
        // empty one must not be.
        EXPECT_EQ(Logged("version check: cannot read the version"), c.unreadable);
    }
}

TEST(VersionCheckLoading, ThisBuildIsOlderOnlyThanALaterVersion) {
    // Pins the version the rest of the tests count on. If the build's version is raised, this
    // fails first and explains why the cases built around 1.0.0 and 1.0.1 fail as well.
    EXPECT_EQ(platform::AppVersion::Text(), "1.0.0");
    EXPECT_FALSE(VersionCheckLoading::ExistNewVersion(MyRemoteConfig::DefaultVersion));
    EXPECT_TRUE(VersionCheckLoading::ExistNewVersion("1.0.1"));
    EXPECT_FALSE(VersionCheckLoading::ExistNewVersion("0.9"));
    EXPECT_FALSE(VersionCheckLoading::ExistNewVersion(""));
}

// A remote settings service that answers what the test says, when it says.
class ScriptedRemoteSettings final : public platform::RemoteSettings {
public:
    // The answer waiting to be handed over. Empty means the service stays silent, which is how a
    // test keeps the cover waiting.
    std::optional<platform::RemoteSettingsResponse> answer;
    platform::RemoteSettingsValues values;
    int fetches = 0;

    // Asking has no effect beyond the count; nothing is answered until a test sets an answer and a
    // poll follows. The game is expected to send no attributes about the user or the app.
    void Fetch(const platform::RemoteSettingsAttributes& user,
               const platform::RemoteSettingsAttributes& app) override {
        EXPECT_TRUE(user.empty());
        EXPECT_TRUE(app.empty());
        ++fetches;
    }
    std::optional<std::string> GetString(std::string_view key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void Poll() override {
        if (!answer) return;
        // The answer is copied and cleared before the listeners run, so each one is delivered
        // once, even if a listener leads to another poll or a test sets a new answer meanwhile.
        auto r = *answer;
        answer.reset();
        FetchCompleted.Invoke(r);
    }
};

struct Garden {
    // Declared before the game, so it is destroyed after it: members go in reverse order, and the
    // game still has its directory while it shuts down.
    TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;
    // Points into the world, which owns the service. It stays null when the garden is built with
    // scripted set to false, and Answer must not be called then.
    ScriptedRemoteSettings* remote = nullptr;

    explicit Garden(bool scripted = true) {
        // The game comes unstarted so that the services can be replaced first; the version check
        // fetches as soon as the garden runs.
        game = testing::ReturningPlayerGardenUnstarted(dir, 80, 80);
        if (scripted) {
            remote =
                &game->GetWorld().Set<platform::RemoteSettings>(std::make_unique<ScriptedRemoteSettings>());
        }
        game->GetWorld().Set<platform::UrlOpener>(std::make_unique<platform::RecordingUrlOpener>());
        EXPECT_TRUE(game->Start("Garden"));
    }
    // This merely stages the answer. It reaches the game at the next poll, so a test has to step
    // at least one frame before looking at the result. The response's first field is true for a
    // remote origin alone; cached and default answers are reported with false.
    void Answer(platform::RemoteSettingsOrigin origin, platform::RemoteSettingsValues values = {}) {
        remote->values = std::move(values);
        remote->answer =
            platform::RemoteSettingsResponse{origin == platform::RemoteSettingsOrigin::Remote, origin, {}};
    }
    // Looked up by name on each call, so it turns null once the cover has been destroyed. A
    // pointer kept from an earlier call would not.
    platform::Object* Cover() { return game->GetWorld().Scenes().FindObject("VersionCheckLoading"); }
    bool Blocked() {
        UpdateAlertUI* alert = UpdateAlertUI::TryInst();
        return alert && alert->IsDisplayed();
    }
};

TEST(VersionCheckLoading, TheCoverWaitsForTheVersionThenFadesAfterHalfASecondForOneSecond) {
    Garden g;
    g.game->Step(1);
    ASSERT_EQ(g.remote->fetches, 1);
    ASSERT_TRUE(g.Cover());
    EXPECT_TRUE(g.Cover()->Child(0)->ActiveSelf());
    // However long the answer takes, the cover stays.
    g.game->StepSeconds(10);
    ASSERT_TRUE(g.Cover());
    // No value means "not known yet", which differs from an empty version. An answer without a
    // version also ends the wait, as the "missing" case below shows.
    EXPECT_FALSE(VersionCheckLoading::Inst()->latestVersion);
    g.Answer(platform::RemoteSettingsOrigin::Remote, {{"version", "1.0.0"}});
    g.game->Step(1);
    EXPECT_EQ(VersionCheckLoading::Inst()->latestVersion, "1.0.0");
    EXPECT_EQ(MyRemoteConfig::Inst()->latestVersion, "1.0.0");
    // 0.5 s, then the fade of 1 s, then it is gone at the end of that frame.
    g.game->StepSeconds(0.5);
    auto* group = g.Cover()->GetComponent<platform::PanelGroup>();
    ASSERT_TRUE(group);
    // Half a second after the answer the fade is only about to begin, so the cover is still fully
    // opaque.
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    g.game->StepSeconds(0.5);
    // Half a second into the one-second fade, alpha should be 1 - 0.5 = 0.5. The tolerance of 0.05
    // allows for the frame or so by which the steps and the fade are apart.
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    g.game->StepSeconds(0.5);
    // The fade has ended, but the removal takes place at the end of a frame, hence one more step
    // before the cover is looked for.
    g.game->Step(1);
    EXPECT_FALSE(g.Cover());
    EXPECT_FALSE(g.Blocked());
}

TEST(VersionCheckLoading, WhatTheAnswerSaysDecidesBetweenTheFadeAndTheAlert) {
    using Origin = platform::RemoteSettingsOrigin;
    struct Case {
        const char* name;
        Origin origin;
        platform::RemoteSettingsValues values;
        const char* latest;
        bool blocked;
    };
    // The build is 1.0.0. "1.2" is newer because 2 beats 0 in the second part, and it blocks even
    // from the cache. "1.0" ranks below 1.0.0 for its missing part, so it lets the game go on.
    // Missing and unreadable versions let it go on as well, since an update is demanded just for a
    // version known to be later.
    const Case cases[] = {
        {"newer remote", Origin::Remote, {{"version", "1.0.1"}}, "1.0.1", true},
        {"newer cached", Origin::Cached, {{"version", "1.2"}}, "1.2", true},
        {"same", Origin::Remote, {{"version", "1.0.0"}}, "1.0.0", false},
        {"older", Origin::Remote, {{"version", "0.9.9"}}, "0.9.9", false},
        {"shorter same", Origin::Remote, {{"version", "1.0"}}, "1.0", false},
        {"missing", Origin::Remote, {}, "", false},
        {"letters", Origin::Remote, {{"version", "latest"}}, "latest", false},
        // Defaults stand for 1.0.0 whatever the service holds.
        {"defaults", Origin::Default, {{"version", "9.0"}}, "1.0.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Garden g;
        g.game->Step(1);
        g.Answer(c.origin, c.values);
        // 3 s is twice the 1.5 s of delay and fade, so a cover that is still there has been kept
        // on purpose.
        g.game->StepSeconds(3);
        // The text is stored as it came, even when it cannot be read as a version; the comparison
        // deals with that later.
        EXPECT_EQ(MyRemoteConfig::Inst()->latestVersion, c.latest);
        EXPECT_EQ(g.Blocked(), c.blocked);
        // The alert does not replace the cover: when the game is blocked both are present, and the
        // cover goes on shielding the garden.
        EXPECT_EQ(g.Cover() != nullptr, c.blocked);
    }
}

TEST(VersionCheckLoading, NoTapReachesTheGardenUnderTheCoverOrTheAlert) {
    for (bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        Garden g;
        g.game->Step(1);
        platform::GameScriptTarget script(*g.game, nullptr);
        // The tap itself succeeds even under the cover. Whether it reached the button shows in the
        // brain, which must not have started a command.
        ASSERT_TRUE(script.TapObject("FeedBtn"));
        g.game->Step(5);
        EXPECT_FALSE(Brain::Inst()->IsPlayingCommand());
        g.Answer(platform::RemoteSettingsOrigin::Remote, {{"version", blocked ? "2.0" : "1.0"}});
        g.game->StepSeconds(3);
        ASSERT_TRUE(script.TapObject("FeedBtn"));
        g.game->Step(5);
        // The same tap is repeated after the answer. That it now works in the unblocked run shows
        // that the cover stopped the first one, and not a button that never worked.
        EXPECT_EQ(Brain::Inst()->IsPlayingCommand(), !blocked);
    }
}

TEST(UpdateAlertUI, TheLinkOpensOnlyAnHttpsStorePage) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme must be https: plain http and a market link are refused, and so are an empty link
    // and one with a space in it.
    const Case cases[] = {
        {"https://store.example.com/app/quillmere", true}, {"", false},
        {"http://store.example.com/app/quillmere", false}, {"market://details?id=quillmere", false},
        {"https://store.example.com/a b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Garden g;
        g.game->Step(1);
        g.Answer(platform::RemoteSettingsOrigin::Remote, {{"version", "3.0"}});
        g.game->StepSeconds(1);
        ASSERT_TRUE(g.Blocked());
        // The link is replaced after the alert is already showing, which works because it is read
        // when the button is tapped. The log is cleared next, so the lines found later belong to
        // that tap.
        UpdateAlertUI::Inst()->storePageUrl = c.url;
        platform::log::ClearRecentLines();
        platform::GameScriptTarget script(*g.game, nullptr);
        ASSERT_TRUE(script.TapObject("linkBtn"));
        g.game->Step(2);
        // The cast holds because the garden's constructor installs this very type before the
        // start.
        auto& opener =
            static_cast<platform::RecordingUrlOpener&>(g.game->GetWorld().Get<platform::UrlOpener>());
        EXPECT_EQ(opener.Opened().size(), c.opens ? 1u : 0u);
        // A refused link must leave a trace in the log, from the alert or from the opener, and an
        // opened one must leave neither.
        EXPECT_EQ(Logged("update alert:") || Logged("url: refused"), !c.opens);
        // The alert has no way out.
        EXPECT_TRUE(g.Blocked());
    }
}

// The whole path: a garden fetching from a local server over HTTP, on the worker, within a short timeout.
struct ServedGarden {
    TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;
    double answeredAfter = -1.0;  // wall seconds from the start to the version's hand-over

    ServedGarden(const std::string& url, double timeout) {
        game = testing::ReturningPlayerGardenUnstarted(dir, 80, 80);
        platform::HttpRemoteSettingsOptions o;
        o.url = url;
        // The cache lies in the garden's own directory, so a test can plant one between building
        // this object and calling Run, and no other case sees it.
        o.cacheFile = platform::HttpRemoteSettings::CacheFileIn(dir.Path());
        o.timeoutSeconds = timeout;
        game->GetWorld().Set<platform::RemoteSettings>(std::make_unique<platform::HttpRemoteSettings>(o));
    }
    // Starts and runs until the version is known, then 2 s more of game time.
    void Run() {
        const auto start = Clock::now();
        EXPECT_TRUE(game->Start("Garden"));
        // Measured in wall time, because the answer comes from a real worker and a real socket
        // while each step advances game time. The limit of 20 s keeps a version that never arrives
        // from hanging the test.
        while (!VersionCheckLoading::Inst()->latestVersion &&
               std::chrono::duration<double>(Clock::now() - start).count() < 20.0) {
            game->Step(1);
        }
        answeredAfter = std::chrono::duration<double>(Clock::now() - start).count();
        // 2 s of game time outlast the 0.5 s delay and the 1 s fade, so the cover has either gone
        // or is there to stay.
        game->StepSeconds(2);
    }
    bool Blocked() {
        UpdateAlertUI* alert = UpdateAlertUI::TryInst();
        return alert && alert->IsDisplayed() && game->GetWorld().Scenes().FindObject("VersionCheckLoading");
    }
    bool Started() { return !game->GetWorld().Scenes().FindObject("VersionCheckLoading") && !Blocked(); }
};

TEST(VersionCheckOverHttp, ANewerPublishedVersionBlocksTheGameBehindTheAlert) {
    LocalHttpServer server(LocalHttpServer::Body(R"({"version": "1.0.1"})"));
    ServedGarden g(server.Url(), 5.0);
    g.Run();
    EXPECT_TRUE(g.Blocked());
    EXPECT_EQ(MyRemoteConfig::Inst()->latestVersion, "1.0.1");
}

TEST(VersionCheckOverHttp, AFailingServerLetsTheGameStartWithinTheTimeoutOnTheDefaultsOrTheCache) {
    struct Case {
        const char* name;
        LocalHttpServer::Handler handler;
        const char* why;
    };
    // The 500 answer carries a valid body with version 9.0, which would block the game if it were
    // used despite the status. The stream is 10 << 20 = 10,485,760 bytes, 160 times the limit of
    // 65,536 that the log line names.
    const Case cases[] = {
        {"hangs", LocalHttpServer::Hang(), "no answer within 0.5 s"},
        {"500", LocalHttpServer::Body(R"({"version": "9.0"})", 500), "HTTP 500"},
        {"invalid JSON", LocalHttpServer::Body(R"({"version": )"), "not a JSON object"},
        {"10 MB", LocalHttpServer::Stream(10 << 20), "longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        for (bool cached : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cached ? ", cached" : ", nothing cached"));
            // The server is created before the garden and so outlives it; a fetch still under way
            // when the garden is torn down has a server to end against.
            LocalHttpServer server(c.handler);
            platform::log::ClearRecentLines();
            ServedGarden g(server.Url(), 0.5);
            // A cache from an earlier start that knew of this very version.
            if (cached) {
                ASSERT_TRUE(platform::WriteFileAtomically(
                    platform::HttpRemoteSettings::CacheFileIn(g.dir.Path()), R"({"version": "1.0.0"})"));
            }
            g.Run();
            EXPECT_TRUE(g.Started());
            // The bound is 2 s of wall time: the timeout of 0.5 s plus 1.5 s for starting the
            // garden and handing the answer over.
            EXPECT_LT(g.answeredAfter, 0.5 + 1.5);
            EXPECT_TRUE(Logged(c.why));
            EXPECT_TRUE(
                Logged(cached ? "going on with the cached settings" : "going on with the default settings"));
            // The cache and the default both say 1.0.0, so this value cannot tell which was used.
            // The log line checked just above does.
            EXPECT_EQ(MyRemoteConfig::Inst()->latestVersion, "1.0.0");
        }
    }
}

TEST(VersionCheckOverHttp, ACachedNewerVersionBlocksWhenTheServerCannotBeReached) {
    // A 503 with an empty body gives the game nothing to read, so the planted 1.1 decides. It is
    // later than 1.0.0, and an unreachable server does not lift a block already known from the
    // cache.
    LocalHttpServer server(LocalHttpServer::Body("", 503));
    ServedGarden g(server.Url(), 0.5);
    ASSERT_TRUE(platform::WriteFileAtomically(platform::HttpRemoteSettings::CacheFileIn(g.dir.Path()),
                                              R"({"version": "1.1"})"));
    g.Run();
    EXPECT_TRUE(g.Blocked());
}

}  // namespace
}  // namespace quill
