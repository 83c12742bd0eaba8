#pragma once
// A cpp-httplib server on 127.0.0.1 in the test process, on a port of the system's choosing,
// that records every request and answers through the test's handler.
//
// The server runs on threads of its own; the test thread reads what it recorded through the
// accessors, which lock. A handler may Hang() to play a server that does not answer: it waits
// until the test calls Release() or the server is destroyed, and never longer than
// HANG_LIMIT_SECONDS, so a failing test cannot wedge the run.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::platform::testing {

class LoopbackServer {
public:
    static constexpr int HANG_LIMIT_SECONDS = 10;

    struct Received {
        std::string Method;
        std::string Path;
        std::string Body;
        httplib::Headers Headers;

        std::string Header(const std::string& name) const {
            const auto found = Headers.find(name);  // httplib compares names without case
            return found != Headers.end() ? found->second : std::string();
        }
    };
    using Handler =
        std::function<void(LoopbackServer&, const httplib::Request&, httplib::Response&)>;

    explicit LoopbackServer(Handler handler, std::unique_ptr<httplib::Server> server = nullptr)
        : handler(std::move(handler)),
          server(server ? std::move(server) : std::make_unique<httplib::Server>()) {
        // One request per connection, so stopping never waits out an idle keep-alive.
        this->server->set_keep_alive_max_count(1);
        this->server->Post(".*", [this](const httplib::Request& request,
                                        httplib::Response& response) {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                received.push_back({request.method, request.path, request.body, request.headers});
            }
            changed.notify_all();
            this->handler(*this, request, response);
        });
        port = this->server->bind_to_any_port("127.0.0.1");
        if (port > 0) {
            thread = std::thread([this] { this->server->listen_after_bind(); });
            // listen_after_bind has no ready signal; a stop before it runs would be lost.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!this->server->is_running() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    ~LoopbackServer() {
        Release();
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable()) {
            server->stop();
            thread.join();
        }
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool Started() const { return port > 0 && server->is_running(); }
    int Port() const { return port; }
    std::string Url(const std::string& path = "/events") const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    std::vector<Received> Requests() const {
        const std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    std::size_t RequestCount() const {
        const std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    }

    // Inside a handler: waits for Release() or the server's end.
    void Hang() {
        std::unique_lock<std::mutex> lock(mutex);
        const int generation = releases;
        changed.wait_for(lock, std::chrono::seconds(HANG_LIMIT_SECONDS),
                         [&] { return stopping || releases != generation; });
    }
    // Lets every hanging handler go on.
    void Release() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ++releases;
        }
        changed.notify_all();
    }

private:
    Handler handler;
    std::unique_ptr<httplib::Server> server;
    int port = -1;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<Received> received;
    int releases = 0;
    bool stopping = false;
};

// A port on 127.0.0.1 that nothing listens on: bound for a moment by the system's choice, then
// let go.
int UnusedLoopbackPort();

}  // namespace engine::platform::testing
