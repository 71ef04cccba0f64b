// RemoteSettings: what the game asks of a remote settings service (a fetch with user and application
// attributes, a completion that says where the values came from, text settings read by key), and the
// desktop backend that fetches a JSON object over HTTP(S) on a worker thread and keeps the last good answer
// in a cache file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/enum/enum_names.h"
#include "platform/scene/multicast.h"

namespace quill::platform {

// Where the values of a completed fetch came from.
enum class RemoteSettingsOrigin : int32_t { Default = 0, Cached = 1, Remote = 2 };
inline constexpr auto RemoteSettingsOriginNames =
    MakeEnumNames<RemoteSettingsOrigin>("default", "cached", "remote");
constexpr const auto& NamesOf(RemoteSettingsOrigin) {
    return RemoteSettingsOriginNames;
}

struct RemoteSettingsResponse {
    bool success = false;  // remote values arrived
    RemoteSettingsOrigin origin = RemoteSettingsOrigin::Default;
    std::string failure;  // why no remote values arrived; empty on success
};

using RemoteSettingsAttributes = std::map<std::string, std::string>;
using RemoteSettingsValues = std::map<std::string, std::string, std::less<>>;

class RemoteSettings {
public:
    virtual ~RemoteSettings() = default;

    // Raised once for every fetch, on the main thread, from Poll: on success and on failure alike.
    Multicast<const RemoteSettingsResponse&> FetchCompleted;

    // Starts a fetch; its completion is raised by a later Poll, never from inside this call.
    virtual void Fetch(const RemoteSettingsAttributes& user, const RemoteSettingsAttributes& app) = 0;
    // The text setting `key` of the values the last completion reported; nothing when there is none.
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    // Called by the frame loop once a frame (step 1): raises the completions that are due.
    virtual void Poll() = 0;
};

struct HttpRemoteSettingsOptions {
    // An http:// or https:// address of a JSON object of text settings. Empty: nothing is fetched and every
    // fetch completes with origin default.
    std::string url;
    // The last good answer, for starts without one. Empty: none is kept.
    std::filesystem::path cacheFile;
    // After this long without an answer the fetch completes with the cached or default values; the answer,
    // if it comes later, still refreshes the cache for the next start.
    double timeoutSeconds = 5.0;
    // How long the worker itself waits for each read (at least timeoutSeconds), so a late answer can still
    // reach the cache.
    double networkTimeoutSeconds = 10.0;
    // A body longer than this is refused without being read further.
    size_t maxBodyBytes = 64 * 1024;
    // For setting a damaged cache aside under a dated name.
    int64_t nowUnix = 0;
};

// The desktop backend. The body must be a JSON object; each member whose name is 1 to 64 letters, digits or
// '_' and whose value is a text of at most 4096 bytes is a setting, anything else is ignored and logged. A
// body that is not such an object, an HTTP status other than 200, a refused address, a connection error, a
// body over the limit or the timeout are failures: logged, the fetch completes with origin cached (the last
// good answer, from the cache file) or default. One network fetch per run: a later Fetch answers with what
// the first completion gave. The worker never outlives what it writes into: it shares its state with this
// object, and the destructor stops its connection and joins it (or, when it is stuck in a name look-up
// that cannot be interrupted, lets it finish on that shared state alone).
class HttpRemoteSettings final : public RemoteSettings {
public:
    explicit HttpRemoteSettings(HttpRemoteSettingsOptions options);
    ~HttpRemoteSettings() override;

    void Fetch(const RemoteSettingsAttributes& user, const RemoteSettingsAttributes& app) override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void Poll() override;

    // The cache file of a data directory.
    static std::filesystem::path CacheFileIn(const std::filesystem::path& dataDir);

    // The settings of a response body; nothing (and `error`) when it is not a JSON object. Members that are
    // not settings are logged and left out.
    static std::optional<RemoteSettingsValues> ParseSettings(std::string_view body, std::string* error);

    // Blocks until the worker has finished (tests: the late answer's cache write).
    void WaitForWorker();

    struct Shared;

private:
    void Complete(RemoteSettingsResponse response, const RemoteSettingsValues* remote);
    std::optional<RemoteSettingsValues> ReadCache();

    HttpRemoteSettingsOptions options_;
    RemoteSettingsValues values_;
    std::optional<RemoteSettingsResponse> last_;  // the first completion of this run
    int pendingAnswers_ = 0;                      // later fetches, answered with last_
    bool fetching_ = false;
    std::chrono::steady_clock::time_point startedAt_;
    std::optional<RemoteSettingsValues> cached_;
    std::string moduleFailure_;  // the HTTP module could not be loaded
    std::string server_;         // "https://host:port", for the log
    std::shared_ptr<Shared> shared_;
};

}  // namespace quill::platform
