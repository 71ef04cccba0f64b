// The HTTP module: HttpClient over cpp-httplib (with OpenSSL). Built as a shared module of its own and
// loaded by MakeHttpClient on first use.
#include <httplib.h>

#include <charconv>
#include <chrono>

#include "platform/sdk/http_client.h"

namespace {

using quill::platform::HttpClient;
using quill::platform::HttpGetResult;

// Runs HTTP GET requests through one httplib::Client, bound to the scheme, host and port given at
// construction, and exports a factory for it. Timeouts and the redirect setting are stored in that
// client, so they must be set before the Get they are meant for. Get streams the reply: the
// caller's onResponse sees the status and length first, then onBody receives the body piece by
// piece, and either can end the transfer by returning false.
class HttplibClient final : public HttpClient {
public:
    explicit HttplibClient(const std::string& schemeHostPort) : client_(schemeHostPort) {}

    void SetTimeouts(double connectSeconds, double readSeconds) override {
        using std::chrono::duration, std::chrono::duration_cast, std::chrono::microseconds;
        client_.set_connection_timeout(duration_cast<microseconds>(duration<double>(connectSeconds)));
        client_.set_read_timeout(duration_cast<microseconds>(duration<double>(readSeconds)));
        client_.set_write_timeout(duration_cast<microseconds>(duration<double>(readSeconds)));
    }
    void SetFollowRedirects(bool follow) override { client_.set_follow_location(follow); }

    HttpGetResult Get(const std::string& path, const Pairs& query, const Pairs& headers,
                      ResponseHandler onResponse, BodyHandler onBody) override {
        httplib::Params params(query.begin(), query.end());
        httplib::Headers head(headers.begin(), headers.end());
        HttpGetResult result;
        bool stoppedByHandler = false;
        httplib::Result r = client_.Get(
            path, params, head,
            [&](const httplib::Response& response) {
                result.status = response.status;
                std::optional<uint64_t> length;
                if (response.has_header("Content-Length")) {
                    const std::string text = response.get_header_value("Content-Length");
                    uint64_t value = 0;
                    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                    // The number must fill the whole header value: "1024" gives 1024, while "12x",
                    // an empty value or one too big for 64 bits gives UINT64_MAX. A missing header
                    // leaves `length` empty, so the handler can tell the two cases apart.
                    length = (ec == std::errc{} && end == text.data() + text.size()) ? value : UINT64_MAX;
                }
                stoppedByHandler = !onResponse(response.status, length);
                return !stoppedByHandler;
            },
            [&](const char* data, size_t size) {
                stoppedByHandler = !onBody(data, size);
                return !stoppedByHandler;
            });
        // httplib reports a transfer cancelled by a handler as an error. The flag makes such a
        // stop count as completed, with `error` left unset, so only real failures carry a message.
        result.completed = static_cast<bool>(r) || stoppedByHandler;
        if (!result.completed) result.error = httplib::to_string(r.error());
        return result;
    }
    void Stop() override { client_.stop(); }

private:
    httplib::Client client_;
};

}  // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name. The caller owns the
// returned object, and the argument must not be null because it becomes a std::string.
extern "C" __attribute__((visibility("default"))) HttpClient* quill_http_make_client(
    const char* schemeHostPort) {
    return new HttplibClient(schemeHostPort);
}
