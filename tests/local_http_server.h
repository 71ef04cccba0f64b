// LocalHttpServer: a cpp-httplib server on a free port of 127.0.0.1, answering one path the way a test asks
// (a body, a status, a stream, or no answer until the test ends).
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <fmt/format.h>

namespace quill::testing {

class LocalHttpServer {
public:
    using Handler = std::function<void(LocalHttpServer&, const httplib::Request&, httplib::Response&)>;

    explicit LocalHttpServer(Handler handler) : handler_(std::move(handler)) {
        server_.Get("/settings.json", [this](const httplib::Request& q, httplib::Response& r) {
            ++requests_;
            handler_(*this, q, r);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LocalHttpServer() {
        Release();
        server_.stop();
        thread_.join();
    }

    std::string Url() const { return fmt::format("http://127.0.0.1:{}/settings.json", port_); }
    int Requests() const { return requests_; }

    // For a handler that answers late or never: blocks until the test lets go (or ends), or `most` passed.
    void Hold(std::chrono::milliseconds most = std::chrono::seconds(30)) {
        std::unique_lock lock(mutex_);
        released_.wait_for(lock, most, [this] { return release_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }

    // Handlers for the usual answers.
    static Handler Body(std::string body, int status = 200) {
        return [body, status](LocalHttpServer&, const httplib::Request&, httplib::Response& r) {
            r.status = status;
            r.set_content(body, "application/json");
        };
    }
    // `total` bytes of a JSON text in 64 KiB chunks, with no length given beforehand.
    static Handler Stream(size_t total) {
        return [total](LocalHttpServer&, const httplib::Request&, httplib::Response& r) {
            r.set_chunked_content_provider(
                "application/json", [total](size_t offset, httplib::DataSink& sink) {
                    if (offset >= total) {
                        sink.done();
                        return true;
                    }
                    const std::string chunk(std::min<size_t>(64 * 1024, total - offset), ' ');
                    return sink.write(chunk.data(), chunk.size());
                });
        };
    }

    // No answer until the test ends; then an empty object.
    static Handler Hang() {
        return [](LocalHttpServer& s, const httplib::Request&, httplib::Response& r) {
            s.Hold();
            r.set_content("{}", "application/json");
        };
    }
    // `body`, after `delay`.
    static Handler Late(std::string body, std::chrono::milliseconds delay) {
        return [body, delay](LocalHttpServer& s, const httplib::Request&, httplib::Response& r) {
            s.Hold(delay);
            r.set_content(body, "application/json");
        };
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

}  // namespace quill::testing
