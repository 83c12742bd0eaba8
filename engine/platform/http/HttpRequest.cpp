#include "engine/platform/http/HttpRequest.h"

#include "engine/platform/http/IHttpClient.h"

namespace engine::platform {

const HttpResult& HttpRequest::Result() const {
    static const HttpResult notFinished =
        HttpResult::FromNetworkFailure(HttpFailureKind::Other, "The request has not finished");
    if (!state || !state->Done) {
        return notFinished;
    }
    return state->Result;
}

WaitUntil HttpRequest::Wait() const {
    // The predicate owns a share of the state, so the wait stays sound even when every handle
    // and the client are gone before it is asked.
    return WaitUntil{[state = state] { return !state || state->Done; }};
}

bool HttpRequest::Cancel() const {
    if (!state || state->Done || state->Client == nullptr) {
        return false;
    }
    // The client's Cancel finishes the state; keep it alive through the callback.
    const std::shared_ptr<detail::HttpRequestState> keep = state;
    keep->Client->Cancel(*keep);
    return true;
}

}  // namespace engine::platform
