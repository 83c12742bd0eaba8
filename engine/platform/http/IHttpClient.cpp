#include "engine/platform/http/IHttpClient.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine::platform {
namespace {

constexpr std::string_view DEFAULT_CONTENT_TYPE = "application/octet-stream";

// Header names ignore case, so a caller's "content-type" counts. The size check comes first
// because std::equal gets no end for b.
bool SameHeaderName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The stand-in: every post fails at once.
class UnavailableHttpClient final : public IHttpClient {
public:
    void Poll() override {}
    std::size_t InFlightCount() const override { return 0; }

protected:
    void Start(PostRequest /*request*/, const RequestState& state) override {
        Finish(*state, HttpResult::FromNetworkFailure(HttpFailureKind::CouldNotConnect,
                                                      "No HTTP client is installed"));
    }
    void Cancel(detail::HttpRequestState& state) override {
        Finish(state, CancelledResult("Cancelled"));
    }
};

}  // namespace

IHttpClient::~IHttpClient() = default;

HttpRequest IHttpClient::Post(std::string url, std::string body, HttpHeaders headers,
                              HttpCompletion onDone) {
    const bool hasContentType = std::any_of(headers.begin(), headers.end(), [](const auto& h) {
        return SameHeaderName(h.Name, "Content-Type");
    });
    if (!hasContentType) {
        // Without it libcurl would label the bytes as a web form, which servers parse and cap.
        headers.push_back({"Content-Type", std::string(DEFAULT_CONTENT_TYPE)});
    }
    // Filled in completely before Start, which may finish the request at once: setting Client or
    // OnDone afterwards would undo what Finish cleared or lose the callback.
    auto state = std::make_shared<detail::HttpRequestState>();
    state->Id = nextId++;
    state->Client = this;
    state->OnDone = std::move(onDone);
    Start(PostRequest{std::move(url), std::move(body), std::move(headers)}, state);
    return HttpRequest(state);
}

void IHttpClient::Finish(detail::HttpRequestState& state, HttpResult result) {
    // The first outcome stands; a later one is dropped without a callback.
    if (state.Done) {
        return;
    }
    // Set before the callback, so that code inside it sees the request as done and a Cancel on it
    // returns false.
    state.Done = true;
    state.Client = nullptr;
    state.Result = std::move(result);
    // Moved out first, so the callback runs once even if it finishes other requests.
    const HttpCompletion onDone = std::exchange(state.OnDone, {});
    if (onDone) {
        onDone(state.Result);
    }
}

HttpResult IHttpClient::CancelledResult(std::string reason) {
    return HttpResult::FromNetworkFailure(HttpFailureKind::Cancelled, std::move(reason));
}

IHttpClient& IHttpClient::StandIn() {
    static UnavailableHttpClient unavailable;
    return unavailable;
}

}  // namespace engine::platform
