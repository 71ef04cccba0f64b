// The desktop remote settings against a local HTTP server: answers, failures, the timeout, the cache and a
// stop while the server still holds the request.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "local_http_server.h"
#include "platform/log/log.h"
#include "platform/sdk/remote_settings.h"
#include "platform/store/durable_file.h"
#include "test_support.h"

namespace quill::platform {
namespace {

using quill::testing::LocalHttpServer;
using quill::testing::TempDir;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Completion {
    std::optional<RemoteSettingsResponse> response;
    double seconds = 0.0;  // from the fetch to its completion
};

// Fetches and polls as the frame loop does until the completion (at most `limit` seconds).
Completion FetchAndWait(HttpRemoteSettings& settings, double limit = 10.0) {
    Completion done;
    const auto start = Clock::now();
    settings.FetchCompleted.AddUnowned([&](const RemoteSettingsResponse& r) {
        done.response = r;
        done.seconds = SecondsSince(start);
    });
    settings.Fetch({}, {});
    while (!done.response && SecondsSince(start) < limit) {
        settings.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    settings.FetchCompleted.RemoveAll();
    return done;
}

bool Logged(std::string_view text) {
    for (const log::Line& line : log::RecentLines()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

HttpRemoteSettingsOptions Options(const std::string& url, const TempDir& dir, double timeout = 0.5) {
    HttpRemoteSettingsOptions o;
    o.url = url;
    o.cacheFile = HttpRemoteSettings::CacheFileIn(dir.Path());
    o.timeoutSeconds = timeout;
    o.nowUnix = 1'800'000'000;
    return o;
}

TEST(HttpRemoteSettings, AnAnswerIsRemoteAndKeptForTheNextStart) {
    TempDir dir;
    LocalHttpServer server(LocalHttpServer::Body(R"({"version": "1.2.1", "greeting": "hi"})"));
    {
        HttpRemoteSettings settings(Options(server.Url(), dir));
        Completion done = FetchAndWait(settings);
        ASSERT_TRUE(done.response);
        EXPECT_TRUE(done.response->success);
        EXPECT_EQ(done.response->origin, RemoteSettingsOrigin::Remote);
        EXPECT_EQ(settings.GetString("version"), "1.2.1");
        EXPECT_EQ(settings.GetString("greeting"), "hi");
        EXPECT_FALSE(settings.GetString("missing"));
        settings.WaitForWorker();
    }
    // The next start cannot reach the server: the cached values stand in.
    HttpRemoteSettings offline(Options("http://127.0.0.1:1/settings.json", dir));
    Completion done = FetchAndWait(offline);
    ASSERT_TRUE(done.response);
    EXPECT_FALSE(done.response->success);
    EXPECT_EQ(done.response->origin, RemoteSettingsOrigin::Cached);
    EXPECT_EQ(offline.GetString("version"), "1.2.1");
}

// Every way the fetch can fail ends within the timeout, with the defaults (no cache yet) and the reason in
// the log; nothing of a failed answer is kept.
TEST(HttpRemoteSettings, FailuresCompleteWithTheDefaultsAndSayWhy) {
    struct Case {
        const char* name;
        LocalHttpServer::Handler handler;
        const char* why;
        bool hangs = false;
    };
    const Case cases[] = {
        {"hangs", LocalHttpServer::Hang(), "no answer within 0.5 s", true},
        {"500", LocalHttpServer::Body(R"({"version": "9.0"})", 500), "the server answered HTTP 500"},
        {"not JSON", LocalHttpServer::Body("{ version: 9"), "not a JSON object of settings: not JSON"},
        {"not an object", LocalHttpServer::Body(R"(["9.0"])"), "a JSON array, not an object"},
        {"10 MB, length given", LocalHttpServer::Body(std::string(10 << 20, ' ')), "longer than 65536 bytes"},
        {"10 MB, streamed", LocalHttpServer::Stream(10 << 20), "longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        LocalHttpServer server(c.handler);
        log::ClearRecentLines();
        HttpRemoteSettings settings(Options(server.Url(), dir));
        Completion done = FetchAndWait(settings);
        ASSERT_TRUE(done.response);
        EXPECT_FALSE(done.response->success);
        EXPECT_EQ(done.response->origin, RemoteSettingsOrigin::Default);
        EXPECT_NE(done.response->failure.find(c.why), std::string::npos) << done.response->failure;
        EXPECT_TRUE(Logged("going on with the default settings"));
        EXPECT_LT(done.seconds, 0.5 + 1.0);
        EXPECT_FALSE(settings.GetString("version"));
        // The held request is left to the closing game, which stops it.
        if (c.hangs) continue;
        settings.WaitForWorker();
        EXPECT_FALSE(std::filesystem::exists(HttpRemoteSettings::CacheFileIn(dir.Path())));
    }
}

TEST(HttpRemoteSettings, MembersThatAreNotTextSettingsAreIgnoredAndLogged) {
    log::ClearRecentLines();
    std::string error;
    auto values = HttpRemoteSettings::ParseSettings(
        R"({"version": "1.2", "count": 3, "nested": {"a": "b"}, "bad key": "x", "": "y", "long": ")" +
            std::string(5000, 'z') + R"("})",
        &error);
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (RemoteSettingsValues{{"version", "1.2"}}));
    EXPECT_TRUE(Logged("ignored 'count': a number, not a text"));
    EXPECT_TRUE(Logged("ignored 'nested': a object, not a text"));
    EXPECT_TRUE(Logged("ignored the member 'bad key'"));
    EXPECT_TRUE(Logged("ignored 'long': longer than 4096 bytes"));

    // Thousands of them are counted, not each written down.
    log::ClearRecentLines();
    std::string many = "{";
    for (int i = 0; i < 5000; ++i) many += fmt::format("\"k{}\": {},", i, i);
    many += "\"version\": \"2.0\"}";
    values = HttpRemoteSettings::ParseSettings(many, &error);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 1u);
    EXPECT_TRUE(Logged("ignored 4992 more members"));
    EXPECT_LT(log::RecentLines().size(), 20u);
}

TEST(HttpRemoteSettings, WithoutAnAddressEveryFetchIsDefault) {
    HttpRemoteSettings settings({});
    for (int i = 0; i < 2; ++i) {
        Completion done = FetchAndWait(settings);
        ASSERT_TRUE(done.response);
        EXPECT_EQ(done.response->origin, RemoteSettingsOrigin::Default);
    }
}

TEST(HttpRemoteSettings, ARefusedAddressIsNeverFetched) {
    TempDir dir;
    log::ClearRecentLines();
    HttpRemoteSettings settings(Options("file:///etc/passwd", dir));
    Completion done = FetchAndWait(settings);
    ASSERT_TRUE(done.response);
    EXPECT_EQ(done.response->origin, RemoteSettingsOrigin::Default);
    EXPECT_TRUE(Logged("is refused"));
}

TEST(HttpRemoteSettings, ADamagedCacheIsSetAsideAndTheCachedValuesNotUsed) {
    TempDir dir;
    const auto cache = HttpRemoteSettings::CacheFileIn(dir.Path());
    ASSERT_TRUE(WriteFileAtomically(cache, "{\"version\": \"9.0\""));
    HttpRemoteSettings settings(Options("http://127.0.0.1:1/settings.json", dir));
    Completion done = FetchAndWait(settings);
    ASSERT_TRUE(done.response);
    EXPECT_EQ(done.response->origin, RemoteSettingsOrigin::Default);
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_TRUE(std::filesystem::exists(cache.string() + ".corrupt-1800000000"));
}

// The answer that comes after the timeout is not this run's, but it is the next start's.
TEST(HttpRemoteSettings, ALateAnswerStillRefreshesTheCache) {
    TempDir dir;
    LocalHttpServer server(LocalHttpServer::Late(R"({"version": "2.0"})", std::chrono::milliseconds(600)));
    HttpRemoteSettingsOptions options = Options(server.Url(), dir, 0.2);
    HttpRemoteSettings settings(options);
    Completion done = FetchAndWait(settings);
    ASSERT_TRUE(done.response);
    EXPECT_EQ(done.response->origin, RemoteSettingsOrigin::Default);
    EXPECT_FALSE(settings.GetString("version"));
    // The worker waits longer than the game does, and brings the answer in.
    settings.WaitForWorker();
    auto cached = HttpRemoteSettings::ParseSettings(*ReadWholeFile(options.cacheFile), nullptr);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->at("version"), "2.0");
}

// A game closing while the server still holds the request stops the connection and joins the worker at
// once, instead of waiting out a long read.
TEST(HttpRemoteSettings, ClosingStopsAFetchTheServerHolds) {
    TempDir dir;
    LocalHttpServer server(LocalHttpServer::Hang());
    auto settings = std::make_unique<HttpRemoteSettings>(Options(server.Url(), dir, 30.0));
    settings->Fetch({}, {});
    const auto start = Clock::now();
    while (server.Requests() == 0 && SecondsSince(start) < 5.0)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto closing = Clock::now();
    settings.reset();
    EXPECT_LT(SecondsSince(closing), 2.0);
    EXPECT_FALSE(std::filesystem::exists(HttpRemoteSettings::CacheFileIn(dir.Path())));
}

// Later fetches of the same run answer with the first one's values, without asking the server again.
TEST(HttpRemoteSettings, OneNetworkFetchPerRun) {
    TempDir dir;
    LocalHttpServer server(LocalHttpServer::Body(R"({"version": "1.0.0"})"));
    HttpRemoteSettings settings(Options(server.Url(), dir));
    ASSERT_EQ(FetchAndWait(settings).response->origin, RemoteSettingsOrigin::Remote);
    Completion again = FetchAndWait(settings);
    ASSERT_TRUE(again.response);
    EXPECT_EQ(again.response->origin, RemoteSettingsOrigin::Remote);
    EXPECT_EQ(settings.GetString("version"), "1.0.0");
    EXPECT_EQ(server.Requests(), 1);
}

}  // namespace
}  // namespace quill::platform
