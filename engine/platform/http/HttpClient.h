#pragma once
// HttpClient: the real IHttpClient, over libcurl's multi interface, with no threads of its own.
//
// Transfers advance only in Poll, which does what the sockets allow without waiting and then
// finishes the requests that ended. AttachTo(engine) makes the engine call Poll once per frame
// (in its input phase, before Update), so a routine waiting on a request resumes in the frame
// pass of the frame that saw it end.
//
// Promises:
// - Every request has a time-out (HttpClientSettings::TimeoutSeconds, 30 s unless set), so an
//   unresponsive server can hold a caller for no longer than that; a time-out is a network error
//   with HttpFailureKind::TimedOut. Opening the connection has its own, shorter limit.
// - TLS certificates and host names are always verified; there is no way to turn that off. A
//   test may trust its own certificate authority through CertificateAuthorityFile.
// - Only http and https are spoken, and redirects are not followed.
// - The body is sent whole, with its exact length. Besides what HTTP itself needs (Host,
//   Content-Length, Accept), the only headers added are Content-Type (by Post, when the caller
//   gave none) and the User-Agent of the settings; large bodies go out at once, without asking
//   the server for "100 Continue" first.
// - Loopback addresses (127.0.0.0/8, ::1, "localhost") never go through a proxy from the
//   environment; every other address honours the usual proxy variables.
// - Destroying the client with transfers in flight finishes each as cancelled; cancelling a
//   request drops its transfer at once.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/IEngineSystem.h"
#include "engine/platform/http/EngineAttachment.h"
#include "engine/platform/http/IHttpClient.h"

namespace engine {
class Engine;
}

namespace engine::platform {

struct HttpClientSettings {
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;
    static constexpr double DEFAULT_CONNECT_TIMEOUT_SECONDS = 10.0;

    // Longest a request may take, from the start of its connection to the last byte of the
    // answer, seconds. A value that is not a positive number is replaced by the default, with a
    // warning: a request without a time-out is never made.
    double TimeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    // Longest opening the connection may take, seconds; at most TimeoutSeconds.
    double ConnectTimeoutSeconds = DEFAULT_CONNECT_TIMEOUT_SECONDS;
    // Most bytes of an answer's body kept in HttpResult::Text; the rest is read and dropped.
    std::size_t MaxResponseBytes = 64 * 1024;
    // Sent as the User-Agent header when not empty.
    std::string UserAgent;
    // A file of certificate authorities to trust instead of the system's; empty: the system's.
    std::string CertificateAuthorityFile;
};

class HttpClient final : public IHttpClient, public IEngineSystem {
public:
    explicit HttpClient(HttpClientSettings settings = {});
    // Finishes every request still in flight as cancelled ("The HTTP client shut down").
    ~HttpClient() override;

    void Poll() override;
    std::size_t InFlightCount() const override;

    // Polls once per frame of `engine`, until Detach or the destruction of either side.
    void AttachTo(Engine& engine);
    void Detach() { attachment.Detach(); }

    const HttpClientSettings& Settings() const { return settings; }

    // IEngineSystem
    void ProcessInput() override { Poll(); }

private:
    struct Transfer;
    using Finished = std::pair<RequestState, HttpResult>;

    void Start(PostRequest request, const RequestState& state) override;
    void Cancel(detail::HttpRequestState& state) override;
    void FinishAll(std::vector<Finished>& finished);

    HttpClientSettings settings;
    void* multi = nullptr;  // CURLM*, kept out of this header
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    // Requests that could not start; they finish in the next Poll, never inside Post.
    std::vector<Finished> failedToStart;
    bool shuttingDown = false;
    detail::EngineAttachment attachment;
};

}  // namespace engine::platform
