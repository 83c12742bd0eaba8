#pragma once
// Collector: a small analytics collector for this machine, to watch what the game sends and to
// stand in for the real one in tests.
//
// It accepts POST /events whose body is one binary event.EventSeq and whose headers are
// "Content-Type: application/octet-stream" and a non-empty "X-Model-Version" (equal to
// CollectorSettings::ModelVersion when that is set). A request that fails a check is answered
// 400 with the reason and nothing is written. A request that passes is handled as the current
// CollectorBehaviour says: after the delay, the connection is dropped without an answer, or the
// status is answered; only a 2xx answer writes the batch, each event as one line of the
// protocol-buffer JSON mapping, in the order of the batch, flushed before the answer leaves.
//
// It serves on threads of its own (cpp-httplib's); every public call is safe from any thread.
// By default it binds 127.0.0.1 on a free port.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace pim::tools {

// How requests that pass the checks are answered. Tests may change it while the collector runs.
struct CollectorBehaviour {
    // The answer's status; the events are written only when it is 2xx.
    int Status = 200;
    // Seconds to wait before answering or dropping (a slow or hung collector); cut short when the
    // collector stops.
    double DelaySeconds = 0.0;
    // Close the connection without an answer (the client sees the connection end); nothing is
    // written.
    bool DropConnection = false;
};

struct CollectorSettings {
    std::string Host = "127.0.0.1";
    // 0: a free port of the system's choice.
    int Port = 0;
    // The X-Model-Version a request must carry; empty: any non-empty value.
    std::string ModelVersion;
    // Longest body accepted, bytes; a longer one is refused by the server before it is read.
    std::size_t MaxBodyBytes = 16 * 1024 * 1024;
    CollectorBehaviour Behaviour;
};

// What the collector has seen since it started.
struct CollectorCounts {
    std::size_t Requests = 0;  // POST /events requests that arrived
    std::size_t Rejected = 0;  // answered 400 by the checks
    std::size_t Batches = 0;   // written
    std::size_t Events = 0;    // written
    std::size_t Refused = 0;   // passed the checks, answered with a status other than 2xx
    std::size_t Dropped = 0;   // passed the checks, connection dropped
};

class Collector {
public:
    // Writes events to `events`; with `requestLog` set, also one line per request for a person
    // to read. Both streams must outlive the collector.
    Collector(CollectorSettings settings, std::ostream& events, std::ostream* requestLog = nullptr);
    // Stops first.
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Binds and starts serving; returns once requests are being taken. The port, or an empty
    // optional with `error` saying why (the address is taken, the host is not this machine's).
    std::optional<int> Start(std::string& error);
    // Ends delays in progress, stops taking requests and waits for the server's threads. Safe to
    // call more than once; a stopped collector does not start again.
    void Stop();

    // The bound port; 0 before Start.
    int Port() const;
    // "http://<host>:<port>/events".
    std::string EventsUrl() const;

    void SetBehaviour(CollectorBehaviour behaviour);
    CollectorCounts Counts() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace pim::tools
