#pragma once
// HttpRequest: the caller's handle to one request started by an IHttpClient.
//
// The handle is a small shared value: copies name the same request, and every copy stays valid
// after the request has finished and after the client is gone. A request finishes exactly once:
// when its transfer ends (seen by the client's Poll), when it is cancelled, or when its client is
// destroyed (then it reads as cancelled). Its completion callback, if any, runs at that moment
// on the main thread, after IsDone() has become true.
//
// From a routine:
//   const HttpRequest request = client.Post(url, body, headers);
//   co_await request.Wait();
//   if (!request.Result().Succeeded()) { ... }

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine/RoutineWaits.h"
#include "engine/platform/http/HttpResult.h"

namespace engine::platform {

class IHttpClient;

struct HttpHeader {
    std::string Name;
    std::string Value;
};
using HttpHeaders = std::vector<HttpHeader>;

// Called once with the finished request's result. It may start new requests or cancel others; it
// must not destroy the client that runs it.
using HttpCompletion = std::function<void(const HttpResult&)>;

namespace detail {
// Shared by the handles and the client that runs the request.
struct HttpRequestState {
    std::uint64_t Id = 0;
    // The client running the request; null once it has finished.
    IHttpClient* Client = nullptr;
    bool Done = false;
    HttpResult Result;
    HttpCompletion OnDone;
};
}  // namespace detail

class HttpRequest {
public:
    // A handle that names no request: it reads as done, with a failed result.
    HttpRequest() = default;

    bool IsNull() const { return !state; }
    bool IsDone() const { return !state || state->Done; }
    // Identifies the request within its client, counting from 1; 0 for a null handle.
    std::uint64_t Id() const { return state ? state->Id : 0; }

    // The outcome once IsDone(). Before that (and for a null handle) a result that reads as a
    // network failure, "The request has not finished", so it is never taken for a success.
    const HttpResult& Result() const;

    // For co_await inside a routine: resumes in the first frame pass after the request finished
    // (one frame later at the earliest, also when it has already finished).
    WaitUntil Wait() const;

    // Ends the request now, unless it has finished: its result reads as cancelled (a network
    // error) and its callback runs before Cancel returns. True when this call ended it.
    bool Cancel() const;

private:
    friend class IHttpClient;
    explicit HttpRequest(std::shared_ptr<detail::HttpRequestState> state)
        : state(std::move(state)) {}

    std::shared_ptr<detail::HttpRequestState> state;
};

}  // namespace engine::platform
