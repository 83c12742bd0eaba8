#pragma once
// IHttpClient: posts byte bodies to web addresses and reports each answer through an HttpRequest.
//
// Every client is driven from the main thread: transfers advance and finish only inside Poll (the
// client's per-frame work, which its engine attachment runs once per frame and a caller that
// must wait outside the frame loop calls itself), never inside Post, so a completion callback
// never runs before Post has returned its handle. Cancel and the client's destruction finish
// their requests on the spot.
//
// HttpClient is the real one (libcurl); FakeHttpClient answers from a script for tests.
//
// The process-wide client: Current() is the client that game code reaches. The app or a test
// installs it with a ServiceInstall. The stand-in's every post fails with a network error within
// Post itself (callback included), so a forgotten set-up loses posts instead of crashing or
// hanging a caller.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ServiceSlot.h"
#include "engine/platform/http/HttpRequest.h"

namespace engine::platform {

class IHttpClient : public ServiceSlot<IHttpClient> {
public:
    static constexpr std::string_view SERVICE_NAME = "HTTP client";
    static IHttpClient& StandIn();

    virtual ~IHttpClient();

    // Starts a POST of `body` to `url` (http or https) with `headers`. The body is sent as raw
    // bytes, NULs included, with its exact length. A Content-Type among `headers` is sent as it
    // is; without one the body goes out as "application/octet-stream". `onDone`, when set, is
    // called once when the request finishes (see HttpRequest.h).
    HttpRequest Post(std::string url, std::string body, HttpHeaders headers = {},
                     HttpCompletion onDone = {});

    // Advances every transfer as far as it can without waiting and finishes those that ended
    // (or whose answer is due), running their callbacks. Costs next to nothing while no request
    // is in flight.
    virtual void Poll() = 0;
    // Requests started and not yet finished.
    virtual std::size_t InFlightCount() const = 0;

protected:
    IHttpClient() = default;
    IHttpClient(const IHttpClient&) = delete;
    IHttpClient& operator=(const IHttpClient&) = delete;

    // What Post hands to the client.
    struct PostRequest {
        std::string Url;
        std::string Body;
        HttpHeaders Headers;
    };
    using RequestState = std::shared_ptr<detail::HttpRequestState>;

    // Begins the transfer of `request`; `state` is already Client = this and not done. The
    // client keeps `state` until it finishes it with Finish.
    virtual void Start(PostRequest request, const RequestState& state) = 0;
    // Drops the transfer of the unfinished `state` and finishes it as cancelled.
    virtual void Cancel(detail::HttpRequestState& state) = 0;

    // Marks `state` done with `result`, detaches it from its client and runs its callback.
    static void Finish(detail::HttpRequestState& state, HttpResult result);
    // The result of a cancelled request.
    static HttpResult CancelledResult(std::string reason);
    // A caller's handle to `state`.
    static HttpRequest HandleOf(const RequestState& state) { return HttpRequest(state); }

private:
    friend class HttpRequest;
    std::uint64_t nextId = 1;
};

}  // namespace engine::platform
