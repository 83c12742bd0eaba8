#pragma once
// What one finished HTTP request reports.
//
// Two independent failure flags: NetworkError when the exchange itself broke (no connection, a
// time-out, a cancelled request, an answer cut short), HttpError when a whole answer arrived
// with a status of 400 or above. A request succeeded when neither is set; a 3xx answer is not
// followed and counts as neither.

#include <cstddef>
#include <string>

namespace engine::platform {

// Why the network failed, for callers (and tests) that need more than the flag.
enum class HttpFailureKind {
    None,
    CouldNotResolve,  // the host name has no address
    CouldNotConnect,  // nothing listens, or the route is down
    TimedOut,         // the request's time-out (or the connect time-out) passed
    Cancelled,        // the caller cancelled it, or the client shut down
    InvalidRequest,   // a malformed URL or a scheme other than http and https
    Tls,              // the certificate could not be verified, or the handshake failed
    Other,            // the connection broke or the answer was cut short
};

struct HttpResult {
    // The answer's status; 0 when none arrived.
    int StatusCode = 0;
    // The answer's body, at most the client's response cap in bytes.
    std::string Text;
    // True when the body was longer than the cap and only its beginning is in Text.
    bool TextTruncated = false;
    bool NetworkError = false;
    bool HttpError = false;
    HttpFailureKind Failure = HttpFailureKind::None;
    // Empty on success; otherwise what went wrong, for a person ("HTTP status 500",
    // "Failed to connect to 127.0.0.1 port 9: Connection refused").
    std::string Error;

    bool Succeeded() const { return !NetworkError && !HttpError; }

    // A whole answer with `statusCode`: HttpError and an error text when it is 400 or above.
    static HttpResult FromStatus(int statusCode, std::string text = {});
    // The exchange broke before a whole answer arrived.
    static HttpResult FromNetworkFailure(HttpFailureKind failure, std::string error);
};

}  // namespace engine::platform
