// The desktop remote settings: a JSON object fetched through the HTTP module on a worker thread, answered on
// the main thread, the last good answer kept in a cache file.
#include "platform/sdk/remote_settings.h"

#include <cctype>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/device/app_version.h"
#include "platform/device/url_opener.h"
#include "platform/log/log.h"
#include "platform/sdk/http_client.h"
#include "platform/store/durable_file.h"

namespace quill::platform {
namespace {

// Gets a flat map of text settings from a web address once per run and hands it to the game
// without blocking a frame. Fetch reads the cache and starts a worker; the worker downloads,
// parses and publishes its answer in the state it shares with the object, then rewrites the cache.
// Poll, on the main thread, notices that answer or the timeout, has Complete choose the values,
// and raises one completion for each Fetch. GetString therefore changes its answers only inside
// Poll. The mutex in the shared state is the meeting point of both threads.
constexpr size_t MaxKeyBytes = 64;
constexpr size_t MaxValueBytes = 4096;
constexpr int MaxIgnoredLogged = 8;
// How long a closing game waits for a worker whose connection it has stopped.
constexpr auto WorkerStopWait = std::chrono::seconds(2);

bool SettingKey(std::string_view key) {
    if (key.empty() || key.size() > MaxKeyBytes) return false;
    for (char c : key) {
        // The cast matters: isalnum is undefined for negative values, which a plain char holding a
        // non-ASCII byte can have.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

struct SplitUrl {
    std::string schemeHostPort;  // "https://host:port"
    std::string path;            // "/path?query"
};

// Only called on addresses UrlOpener::IsOpenable accepted.
SplitUrl Split(const std::string& url) {
    // The search for the path starts after "://", so the scheme's own slashes are not taken for
    // it. An address may go straight from host to query: a tail of "?v=2#top" loses its fragment
    // and gains a slash, giving "/?v=2".
    const size_t hostAt = url.find("://") + 3;
    const size_t pathAt = std::min(url.find_first_of("/?#", hostAt), url.size());
    SplitUrl split{url.substr(0, pathAt), url.substr(pathAt)};
    split.path = split.path.substr(0, split.path.find('#'));
    if (split.path.empty() || split.path.front() != '/') split.path.insert(0, "/");
    return split;
}

}  // namespace

// Owned jointly by the settings object and the worker, so either may go first. The mutex guards
// the flags, values and failure; client is set before the thread starts and is not replaced
// afterwards, so the worker uses it without the lock.
struct HttpRemoteSettings::Shared {
    std::mutex mutex;
    std::condition_variable finishedChanged;
    bool cancelled = false;
    bool answered = false;  // values or failure is set
    bool finished = false;  // the worker is done, cache written
    std::optional<RemoteSettingsValues> values;
    std::string failure;
    std::unique_ptr<HttpClient> client;
    std::thread worker;
};

namespace {

// The worker's own copies of what it needs, so it never reads the settings object, which may be
// destroyed while a detached worker is still running.
struct FetchJob {
    std::string path;
    HttpClient::Pairs params;
    std::filesystem::path cacheFile;
    size_t maxBodyBytes = 0;
};

// Runs on the worker thread. It publishes in two steps: answered as soon as the result is known,
// so Poll need not wait for the disk, and finished after the cache write, for those who wait for
// the thread.
void RunFetch(const std::shared_ptr<HttpRemoteSettings::Shared>& shared, const FetchJob& job) {
    auto cancelled = [&shared] {
        std::lock_guard lock(shared->mutex);
        return shared->cancelled;
    };
    std::string body;
    bool tooLong = false;
    const HttpClient::Pairs headers{{"Accept", "application/json"},
                                    {"User-Agent", "quillmere/" + std::string(AppVersion::Text())}};
    const HttpGetResult result = shared->client->Get(
        job.path, job.params, headers,
        [&](int status, std::optional<uint64_t> length) {
            // Returning false from either callback ends the transfer, which is also how a
            // cancelled fetch stops between pieces of the body.
            if (status != 200 || cancelled()) return false;
            // A declared length over the limit is refused before any of the body is read.
            tooLong = length && *length > job.maxBodyBytes;
            return !tooLong;
        },
        [&](const char* data, size_t size) {
            // Catches bodies that declare no length or a wrong one. The limit itself is allowed:
            // with 65536, 65000 bytes held plus 536 more pass, and one byte more is refused.
            if (body.size() + size > job.maxBodyBytes) {
                tooLong = true;
                return false;
            }
            body.append(data, size);
            return !cancelled();
        });
    std::optional<RemoteSettingsValues> values;
    std::string failure;
    // The callbacks themselves stop a body that is too long or a status other than 200, so those
    // causes are tested before the general "no answer", which would hide them.
    if (tooLong) {
        failure = fmt::format("the answer is longer than {} bytes", job.maxBodyBytes);
    } else if (result.status != 0 && result.status != 200) {
        failure = fmt::format("the server answered HTTP {}", result.status);
    } else if (!result.completed) {
        failure = fmt::format("no answer ({})", result.error);
    } else {
        std::string error;
        values = HttpRemoteSettings::ParseSettings(body, &error);
        if (!values) failure = "the answer is not a JSON object of settings: " + error;
    }
    {
        std::lock_guard lock(shared->mutex);
        // Copied, not moved: Poll may move the shared values away as soon as the lock is released,
        // while the cache write below still needs its own.
        shared->values = values;
        shared->failure = failure;
        shared->answered = true;
    }
    // The good answer is kept for the next start, even one that came too late for this one.
    if (values && !job.cacheFile.empty() && !cancelled()) {
        std::string error;
        if (!WriteFileAtomically(job.cacheFile, nlohmann::json(*values).dump(2) + "\n", &error))
            log::Warn("remote settings: the cache could not be written: {}", error);
    }
    std::lock_guard lock(shared->mutex);
    shared->finished = true;
    shared->finishedChanged.notify_all();
}

}  // namespace

HttpRemoteSettings::HttpRemoteSettings(HttpRemoteSettingsOptions options) : options_(std::move(options)) {}

HttpRemoteSettings::~HttpRemoteSettings() {
    if (!shared_) return;
    std::unique_lock lock(shared_->mutex);
    // Set before Stop, so a callback that runs in between already sees it. The lock is released
    // around Stop because the worker's callbacks take the same mutex.
    shared_->cancelled = true;
    lock.unlock();
    shared_->client->Stop();
    lock.lock();
    const bool finished =
        shared_->finishedChanged.wait_for(lock, WorkerStopWait, [this] { return shared_->finished; });
    lock.unlock();
    if (finished) {
        if (shared_->worker.joinable()) shared_->worker.join();
    } else {
        // Only a name look-up ignores the stop; the worker then ends on its own, touching only the state it
        // shares, and writes nothing once cancelled.
        log::Warn("remote settings: the fetch did not stop within {} s; it is left to end by itself",
                  WorkerStopWait.count());
        // Destroying a joinable std::thread terminates the program. Once detached, the worker may
        // hold the last reference to the shared state and destroy it, thread object included, from
        // its own thread.
        shared_->worker.detach();
    }
}

std::filesystem::path HttpRemoteSettings::CacheFileIn(const std::filesystem::path& dataDir) {
    return dataDir / "remote-settings.json";
}

// Used for both the network body and the cache file, so both obey the same rules. An object whose
// members are all ignored still gives an empty map, which counts as a good answer and not as a
// failure.
std::optional<RemoteSettingsValues> HttpRemoteSettings::ParseSettings(std::string_view body,
                                                                      std::string* error) {
    // With exceptions turned off, bad input comes back as a discarded value; an exception escaping
    // on the worker thread would end the program.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        if (error) *error = fmt::format("a JSON {}, not an object", json.type_name());
        return std::nullopt;
    }
    RemoteSettingsValues values;
    // A body can hold thousands of members: the first few ignored are named, the rest counted.
    int ignored = 0;
    auto ignore = [&ignored](const std::string& why) {
        // Counts every ignored member but names only the first eight: with 11 ignored, eight
        // warnings are followed by one that says "3 more".
        if (++ignored <= MaxIgnoredLogged) log::Warn("remote settings: ignored {}", why);
    };
    for (const auto& [key, value] : json.items()) {
        if (!SettingKey(key)) {
            ignore(fmt::format("the member '{}': a setting's name is 1 to {} letters, digits or '_'",
                               log::Printable(key, 80), MaxKeyBytes));
        } else if (!value.is_string()) {
            ignore(fmt::format("'{}': a {}, not a text", key, value.type_name()));
        } else if (value.get_ref<const std::string&>().size() > MaxValueBytes) {
            ignore(fmt::format("'{}': longer than {} bytes", key, MaxValueBytes));
        } else {
            values.emplace(key, value.get<std::string>());
        }
    }
    if (ignored > MaxIgnoredLogged)
        log::Warn("remote settings: ignored {} more members", ignored - MaxIgnoredLogged);
    return values;
}

// A missing cache is normal and returns nothing without a log line. A damaged one is moved out of
// the way, so the next start does not stumble over it again.
std::optional<RemoteSettingsValues> HttpRemoteSettings::ReadCache() {
    if (options_.cacheFile.empty()) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::exists(options_.cacheFile, ec)) return std::nullopt;
    std::string error = "larger than any answer";
    std::optional<RemoteSettingsValues> values;
    const auto size = std::filesystem::file_size(options_.cacheFile, ec);
    if (!ec && size <= options_.maxBodyBytes) {
        if (std::optional<std::string> text = ReadWholeFile(options_.cacheFile)) {
            values = ParseSettings(*text, &error);
        } else {
            error = "unreadable";
        }
    }
    if (values) return values;
    std::optional<std::filesystem::path> aside = SetAside(options_.cacheFile, options_.nowUnix);
    log::Warn("remote settings: the cache {} is damaged ({}); {}", options_.cacheFile.string(), error,
              aside ? "set aside as " + aside->filename().string() : std::string("it could not be moved"));
    return std::nullopt;
}

void HttpRemoteSettings::Fetch(const RemoteSettingsAttributes& user, const RemoteSettingsAttributes& app) {
    // Only the first call reaches the network. Later calls are merely counted, and their
    // attributes are not sent.
    if (last_ || fetching_) {
        ++pendingAnswers_;
        return;
    }
    fetching_ = true;
    ++pendingAnswers_;
    startedAt_ = std::chrono::steady_clock::now();
    // The early returns here and below leave fetching_ set and shared_ null; Poll works out from
    // that which failure to report.
    if (options_.url.empty()) return;  // answered by the next poll, with the defaults
    if (!UrlOpener::IsOpenable(options_.url)) return;
    // Read before the worker exists, so this read cannot overlap the worker's rewrite of the same
    // file.
    cached_ = ReadCache();
    FetchJob job;
    const SplitUrl split = Split(options_.url);
    server_ = split.schemeHostPort;
    job.path = split.path;
    // The prefixes keep the two maps apart: a "version" in both is sent as user_version and
    // app_version.
    for (const auto& [key, value] : user) job.params.emplace_back("user_" + key, value);
    for (const auto& [key, value] : app) job.params.emplace_back("app_" + key, value);
    job.cacheFile = options_.cacheFile;
    job.maxBodyBytes = options_.maxBodyBytes;
    std::string error;
    std::unique_ptr<HttpClient> client = MakeHttpClient(split.schemeHostPort, &error);
    if (!client) {
        moduleFailure_ = error;
        return;
    }
    // Connecting cannot be interrupted by a closing game: it gets no longer than the game waits. Reads can,
    // and wait longer, so a late answer still reaches the cache.
    client->SetTimeouts(options_.timeoutSeconds,
                        std::max(options_.timeoutSeconds, options_.networkTimeoutSeconds));
    client->SetFollowRedirects(true);
    shared_ = std::make_shared<Shared>();
    shared_->client = std::move(client);
    shared_->worker = std::thread([shared = shared_, job = std::move(job)] { RunFetch(shared, job); });
}

// Finds nothing before the first completion, even if a cache has been read. The map's transparent
// comparison lets a string_view be looked up without building a string.
std::optional<std::string> HttpRemoteSettings::GetString(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void HttpRemoteSettings::Poll() {
    if (fetching_) {
        RemoteSettingsResponse failed;
        // Prepared in advance for every failing branch below; Cached is chosen only when cached_
        // holds values, which Complete relies on when it dereferences it.
        failed.origin = cached_ ? RemoteSettingsOrigin::Cached : RemoteSettingsOrigin::Default;
        if (options_.url.empty()) {
            failed.failure = "no address is set";
            Complete(failed, nullptr);
        } else if (!moduleFailure_.empty()) {
            failed.failure = moduleFailure_;
            Complete(failed, nullptr);
        } else if (!shared_) {
            failed.failure = "the address is refused: only http and https addresses with a host";
            Complete(failed, nullptr);
        } else {
            std::unique_lock lock(shared_->mutex);
            // Tested before the timeout, so an answer already there wins: with a 5 s limit, a poll
            // delayed to 6 s still uses one that arrived meanwhile. After a timeout the worker
            // goes on, but its answer can then reach only the cache.
            if (shared_->answered) {
                std::optional<RemoteSettingsValues> values = std::move(shared_->values);
                failed.failure = shared_->failure;
                lock.unlock();
                if (values) {
                    Complete({true, RemoteSettingsOrigin::Remote, {}}, &*values);
                } else {
                    Complete(failed, nullptr);
                }
            } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count() >=
                       options_.timeoutSeconds) {
                lock.unlock();
                failed.failure = fmt::format("no answer within {:g} s", options_.timeoutSeconds);
                Complete(failed, nullptr);
            }
        }
    }
    // A completion's handler may fetch again: that answer waits for the next poll.
    for (int due = last_ ? pendingAnswers_ : 0; due > 0; --due) {
        // Counted down before the handlers run, while the loop keeps its own count from the start.
        // Two fetches before the first poll give two completions, and a Fetch made by a handler
        // adds to the count for the next poll.
        --pendingAnswers_;
        const RemoteSettingsResponse response = *last_;
        FetchCompleted.Invoke(response);
    }
}

// Ends the one fetch of the run. A null remote means failure. The new values replace the old ones
// whole: a setting absent from the remote answer is not filled in from the cache.
void HttpRemoteSettings::Complete(RemoteSettingsResponse response, const RemoteSettingsValues* remote) {
    fetching_ = false;
    if (remote) {
        values_ = *remote;
        // The host only: an address may carry a key in its path or query.
        log::Info("remote settings: {} setting(s) from {}", values_.size(), server_);
    } else {
        values_ = response.origin == RemoteSettingsOrigin::Cached ? *cached_ : RemoteSettingsValues{};
        if (options_.url.empty()) {
            log::Info("remote settings: {}; going on with the default settings", response.failure);
        } else {
            log::Warn("remote settings: {}; going on with the {} settings", response.failure,
                      EnumName(response.origin));
        }
    }
    // Moved last, since the log lines above still read the response. From here on Fetch only
    // counts, and Poll answers from last_.
    last_ = std::move(response);
}

// Waits without cancelling or a time limit, and returns at once if no worker was started. It
// raises no completion; that still takes a Poll. The destructor's joinable test allows for the
// join made here.
void HttpRemoteSettings::WaitForWorker() {
    if (!shared_) return;
    std::unique_lock lock(shared_->mutex);
    shared_->finishedChanged.wait(lock, [this] { return shared_->finished; });
    lock.unlock();
    if (shared_->worker.joinable()) shared_->worker.join();
}

}  // namespace quill::platform
