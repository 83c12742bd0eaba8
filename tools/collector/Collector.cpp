/*
 * Takes posted event batches over HTTP and turns the accepted ones into lines of JSON on a stream.
 * Start binds the port and runs the server on a thread; the server then calls Impl::Handle for a
 * post, which checks the headers, parses the body, converts the events, waits out the delay and
 * finally drops, refuses or writes. Handlers may run at the same time, so the counters, the
 * current behaviour and the output streams share one mutex, which is released during the delay.
 * Stop raises a flag that wakes waiting handlers before it joins the thread, and the flag is never
 * lowered again.
 */
#include "tools/collector/Collector.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <ostream>
#include <string_view>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <vector>

#include <google/protobuf/util/json_util.h>

#include "game/data/event.pb.h"

namespace pim::tools {
namespace {

// Must stay in lower case, because MediaType lowers the header's value before the two are
// compared.
constexpr std::string_view CONTENT_TYPE = "application/octet-stream";

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The media type of a Content-Type value, without parameters or surrounding blanks.
std::string MediaType(std::string_view value) {
    // Without a ';' find gives npos and substr keeps the whole value. "Application/Octet-Stream;
    // charset=binary" is cut to its first part and lowered, so it matches CONTENT_TYPE.
    value = value.substr(0, value.find(';'));
    const auto first = value.find_first_not_of(" \t");
    const auto last = value.find_last_not_of(" \t");
    // A value that is empty or all blanks has no first character to cut from; it becomes an empty
    // string, which matches no media type.
    return first == std::string_view::npos ? std::string()
                                           : Lowered(value.substr(first, last - first + 1));
}

// The reason a request fails the checks; empty when it passes.
std::string CheckHeaders(const httplib::Request& request, const std::string& modelVersion) {
    if (MediaType(request.get_header_value("Content-Type")) != CONTENT_TYPE) {
        return "Content-Type must be " + std::string(CONTENT_TYPE) + ", not \"" +
               request.get_header_value("Content-Type") + "\"";
    }
    const std::string version = request.get_header_value("X-Model-Version");
    if (version.empty()) {
        return "X-Model-Version is missing";
    }
    // An empty modelVersion turns the comparison off, but the header itself is still required by
    // the check above.
    if (!modelVersion.empty() && version != modelVersion) {
        return "X-Model-Version must be " + modelVersion + ", not \"" + version + "\"";
    }
    return {};
}

// Ports are stored in network byte order, hence ntohs. An address of another family, such as a
// Unix socket, gives 0.
std::uint16_t PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    }
    if (address.ss_family == AF_INET6) {
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    }
    return 0;
}

// Shuts the socket of `request`'s connection, so the client sees it end with no answer at all.
// cpp-httplib hands handlers no socket, so it is found among the process's open files by its
// two ports. False when it is not found.
bool ShutDownConnection(const httplib::Request& request) {
    // With the error code passed in, a directory that cannot be opened gives an empty loop and so
    // false, not an exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{};
        sockaddr_storage peer{};
        socklen_t localLength = sizeof local;
        socklen_t peerLength = sizeof peer;
        // Files that are not sockets fail the first call, and a listening socket, having no peer,
        // fails the second; both are passed over.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 ||
            getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) {
            continue;
        }
        // The server's connections share the local port, so the remote port tells them apart. When
        // the client lives in the same process, its end has the same two ports swapped, and
        // comparing them in this order finds the server's end.
        if (PortOf(local) == request.local_port && PortOf(peer) == request.remote_port) {
            // shutdown ends the connection but leaves the descriptor open for cpp-httplib to
            // close. Closing it here could free the number for another file, which the library
            // would then close by mistake.
            return shutdown(fd, SHUT_RDWR) == 0;
        }
    }
    return false;
}

}  // namespace

struct Collector::Impl {
    Impl(CollectorSettings settings, std::ostream& events, std::ostream* requestLog)
        : settings(std::move(settings)), events(events), requestLog(requestLog) {}

    void Handle(const httplib::Request& request, httplib::Response& response);
    void Note(const std::string& line);
    // Waits out the delay; false when the collector stopped meanwhile.
    bool Delay(double seconds);

    // Read by handlers without the mutex, so it must not change once serving has begun; the part
    // that may change is copied to behaviour.
    CollectorSettings settings;
    std::ostream& events;
    std::ostream* requestLog;
    httplib::Server server;
    std::thread thread;
    std::atomic<int> port{0};

    mutable std::mutex mutex;  // guards what follows, and writing to the streams
    std::condition_variable stopped;
    bool stopping = false;
    CollectorBehaviour behaviour;
    CollectorCounts counts;
};

// The caller must hold the mutex. Locking it here would deadlock, since the callers already have
// it.
void Collector::Impl::Note(const std::string& line) {
    if (requestLog != nullptr) {
        *requestLog << "pim-collector: " << line << std::endl;
    }
}

bool Collector::Impl::Delay(double seconds) {
    std::unique_lock<std::mutex> lock(mutex);
    if (seconds > 0.0) {
        // The wait releases the mutex, so other requests, SetBehaviour and Counts go on meanwhile.
        // The predicate is tested before sleeping, so a stop that came first ends the wait at
        // once.
        stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }
    return !stopping;
}

void Collector::Impl::Handle(const httplib::Request& request, httplib::Response& response) {
    CollectorBehaviour now;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++counts.Requests;
        // Copied once on arrival: a SetBehaviour during this request's delay affects later
        // requests only.
        now = behaviour;
    }
    // Takes the mutex itself, so it may be called only before the lock further down is held.
    const auto reject = [&](const std::string& reason) {
        const std::lock_guard<std::mutex> lock(mutex);
        ++counts.Rejected;
        Note("400 " + reason);
        response.status = 400;
        response.set_content(reason + "\n", "text/plain");
    };
    if (const std::string reason = CheckHeaders(request, settings.ModelVersion); !reason.empty()) {
        reject(reason);
        return;
    }
    event::EventSeq batch;
    if (!batch.ParseFromString(request.body)) {
        reject("The body is not an event.EventSeq (" + std::to_string(request.body.size()) +
               " bytes)");
        return;
    }
    // All events are converted before any is written, so one that fails rejects the whole batch
    // and leaves no part of it in the output.
    std::vector<std::string> lines;
    for (const event::Event& one : batch.events()) {
        std::string line;
        const auto status = google::protobuf::util::MessageToJsonString(one, &line);
        if (!status.ok()) {
            reject("An event has no JSON form: " + status.ToString());
            return;
        }
        lines.push_back(std::move(line));
    }

    // A request cut short by Stop adds to Requests but to no other counter.
    if (!Delay(now.DelaySeconds)) {
        response.status = 503;
        return;
    }
    // Held to the end, so the lines of one batch stay together in the stream and the counters
    // agree with what was written.
    const std::lock_guard<std::mutex> lock(mutex);
    // Dropping comes before the status, so with both set the status is never sent.
    if (now.DropConnection) {
        ++counts.Dropped;
        Note("dropped a batch of " + std::to_string(lines.size()) + " events");
        if (!ShutDownConnection(request)) {
            // The socket was not found: end the answer after its first line instead, which the
            // client also sees as a connection that broke.
            response.set_chunked_content_provider(
                "text/plain", [](std::size_t, httplib::DataSink&) { return false; });
        }
        return;
    }
    response.status = now.Status;
    if (now.Status < 200 || now.Status > 299) {
        ++counts.Refused;
        Note(std::to_string(now.Status) + " as told, for a batch of " +
             std::to_string(lines.size()) + " events");
        response.set_content("Answering " + std::to_string(now.Status) + " as told\n",
                             "text/plain");
        return;
    }
    for (const std::string& line : lines) {
        events << line << '\n';
    }
    events.flush();
    ++counts.Batches;
    counts.Events += lines.size();
    Note(std::to_string(now.Status) + " wrote " + std::to_string(lines.size()) + " events");
    response.set_content("{\"accepted\":" + std::to_string(lines.size()) + "}\n",
                         "application/json");
}

Collector::Collector(CollectorSettings settings, std::ostream& events, std::ostream* requestLog)
    : impl(std::make_unique<Impl>(std::move(settings), events, requestLog)) {
    // Read from impl->settings because the parameter has been moved from by now.
    impl->behaviour = impl->settings.Behaviour;
    impl->server.set_payload_max_length(impl->settings.MaxBodyBytes);
    // An idle client connection holds a server thread; a short keep-alive lets Stop end soon.
    impl->server.set_keep_alive_timeout(1);
    // cpp-httplib's default shares the port (SO_REUSEPORT), so a second collector on the same
    // port would start and silently take half the posts. Only a port left in TIME_WAIT is reused.
    impl->server.set_socket_options([](int socketFd) {
        const int yes = 1;
        setsockopt(socketFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    impl->server.Post("/events",
                      [this](const httplib::Request& request, httplib::Response& response) {
                          impl->Handle(request, response);
                      });
}

Collector::~Collector() {
    // Destroying a std::thread that is still joinable ends the program, and handlers use impl
    // until the server has stopped.
    Stop();
}

std::optional<int> Collector::Start(std::string& error) {
    // Already serving: a second Start changes nothing and reports the same port.
    if (impl->thread.joinable()) {
        return impl->port.load();
    }
    {
        const std::lock_guard<std::mutex> lock(impl->mutex);
        if (impl->stopping) {
            error = "a stopped collector does not start again";
            return std::nullopt;
        }
    }
    // The two bind calls report differently, one with a port and the other with a bool; both are
    // brought to a port number or -1. Binding on the caller's thread lets a failure be returned
    // directly.
    const int bound = impl->settings.Port == 0
                          ? impl->server.bind_to_any_port(impl->settings.Host)
                          : (impl->server.bind_to_port(impl->settings.Host, impl->settings.Port)
                                 ? impl->settings.Port
                                 : -1);
    if (bound <= 0) {
        error = "cannot listen on " + impl->settings.Host + " port " +
                std::to_string(impl->settings.Port) +
                " (in use, or not an address of this machine)";
        return std::nullopt;
    }
    impl->port = bound;
    impl->thread = std::thread([this] { impl->server.listen_after_bind(); });
    // listen_after_bind has no ready signal, and a stop before it runs would be lost.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl->server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!impl->server.is_running()) {
        error = "the server did not start";
        // This also marks the collector as stopped, so it cannot be started again, whereas a
        // failed bind above leaves another Start possible.
        Stop();
        return std::nullopt;
    }
    return bound;
}

void Collector::Stop() {
    {
        // Changing the flag under the mutex keeps a handler from missing the wake-up between
        // testing the flag and going to sleep. It has to happen before the join, which would
        // otherwise last as long as the longest delay in progress.
        const std::lock_guard<std::mutex> lock(impl->mutex);
        impl->stopping = true;
    }
    impl->stopped.notify_all();
    if (impl->thread.joinable()) {
        impl->server.stop();
        impl->thread.join();
    }
}

int Collector::Port() const {
    return impl->port;
}

std::string Collector::EventsUrl() const {
    const std::string& host = impl->settings.Host;
    const bool ipv6 = host.find(':') != std::string::npos;
    return "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(impl->port.load()) +
           "/events";
}

void Collector::SetBehaviour(CollectorBehaviour behaviour) {
    const std::lock_guard<std::mutex> lock(impl->mutex);
    impl->behaviour = behaviour;
}

CollectorCounts Collector::Counts() const {
    // The copy is made under the mutex, so Batches and Events belong to the same moment.
    const std::lock_guard<std::mutex> lock(impl->mutex);
    return impl->counts;
}

}  // namespace pim::tools
