// HttpClient: one HTTP(S) origin to GET from, behind an interface whose implementation (cpp-httplib and the
// TLS library under it) is loaded only when a client is first made, so a game that fetches nothing never
// maps or initialises them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quill::platform {

struct HttpGetResult {
    bool completed = false;  // the exchange ran to its end (whatever the status), or a handler stopped it
    int status = 0;          // 0 when no response arrived
    std::string error;       // why it did not complete
};

class HttpClient {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Sees the status and the declared length (if any) before the body; false stops the exchange.
    using ResponseHandler = std::function<bool(int status, std::optional<uint64_t> contentLength)>;
    // Sees the body piece by piece; false stops the exchange.
    using BodyHandler = std::function<bool(const char* data, size_t size)>;

    virtual ~HttpClient() = default;
    virtual void SetTimeouts(double connectSeconds, double readSeconds) = 0;
    virtual void SetFollowRedirects(bool follow) = 0;
    // `query` is URL-encoded onto `path`.
    virtual HttpGetResult Get(const std::string& path, const Pairs& query, const Pairs& headers,
                              ResponseHandler onResponse, BodyHandler onBody) = 0;
    // From another thread: ends a Get in progress (its socket is shut down).
    virtual void Stop() = 0;
};

// A client of "http(s)://host[:port]", or nothing (and `error`) when the HTTP module cannot be loaded.
std::unique_ptr<HttpClient> MakeHttpClient(const std::string& schemeHostPort, std::string* error);

}  // namespace quill::platform

// The one symbol the HTTP module exports; ownership of the client passes to the caller.
extern "C" quill::platform::HttpClient* quill_http_make_client(const char* schemeHostPort);
