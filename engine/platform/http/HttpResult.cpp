/*
 * Builds the results of answered and broken exchanges, setting flag, failure kind and error text
 * together.
 */
#include "engine/platform/http/HttpResult.h"

#include <utility>

namespace engine::platform {

HttpResult HttpResult::FromStatus(int statusCode, std::string text) {
    HttpResult result;
    result.StatusCode = statusCode;
    result.Text = std::move(text);
    // Status 399 leaves both flags clear and Error empty; 400 sets HttpError.
    if (statusCode >= 400) {
        result.HttpError = true;
        result.Error = "HTTP status " + std::to_string(statusCode);
    }
    return result;
}

HttpResult HttpResult::FromNetworkFailure(HttpFailureKind failure, std::string error) {
    HttpResult result;
    result.NetworkError = true;
    // None would contradict the NetworkError flag, so it becomes Other.
    result.Failure = failure == HttpFailureKind::None ? HttpFailureKind::Other : failure;
    result.Error = std::move(error);
    return result;
}

}  // namespace engine::platform
