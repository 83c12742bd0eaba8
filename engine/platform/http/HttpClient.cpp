/*
 * Runs posts through a libcurl multi handle that moves forward only when Poll is called. Start
 * checks the headers, builds a Transfer owning the easy handle and its buffers, and adds it to the
 * set; Poll advances the set and turns completed transfers into results. Outside shutdown, a
 * request that cannot start waits in failedToStart, so its failure arrives from a later Poll and
 * not from inside Start. Results are gathered first and passed to Finish once the lists are
 * settled.
 */
#include "engine/platform/http/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

#include <curl/curl.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/http/LoopbackAddress.h"

namespace engine::platform {
namespace {

CURLM* Multi(void* handle) {
    return static_cast<CURLM*>(handle);
}

// libcurl's process-wide set-up, done once before the first client; never undone, since other
// clients may come later in the same process.
void EnsureCurlInitialised() {
    // The initialiser of a static runs on the first call only, so a failure is logged once and not
    // tried again.
    static const bool initialised = [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        if (code != CURLE_OK) {
            Log::Error(std::string("libcurl could not initialise: ") + curl_easy_strerror(code));
        }
        return code == CURLE_OK;
    }();
    static_cast<void>(initialised);
}

// Rounds up and gives at least 1, because libcurl does not take 0 as a very short limit but as
// "use the default". 0.0004 s becomes 1 ms, and 1.5 s becomes 1500 ms.
long ToMilliseconds(double seconds) {
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

// NaN and infinity are refused too, as neither can be converted to a whole number of milliseconds.
bool IsPositive(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0;
}

HttpClientSettings Checked(HttpClientSettings settings) {
    if (!IsPositive(settings.TimeoutSeconds)) {
        Log::Warning("HTTP time-out of " + std::to_string(settings.TimeoutSeconds) +
                     " s is not a positive number; using " +
                     std::to_string(HttpClientSettings::DEFAULT_TIMEOUT_SECONDS) + " s");
        settings.TimeoutSeconds = HttpClientSettings::DEFAULT_TIMEOUT_SECONDS;
    }
    // Runs after the total is corrected, since it is measured against it. With a total of 3 s and
    // a connect limit of 8 s, the connect limit becomes 3 s or the default, whichever is smaller.
    if (!IsPositive(settings.ConnectTimeoutSeconds) ||
        settings.ConnectTimeoutSeconds > settings.TimeoutSeconds) {
        settings.ConnectTimeoutSeconds =
            std::min(settings.TimeoutSeconds, HttpClientSettings::DEFAULT_CONNECT_TIMEOUT_SECONDS);
    }
    return settings;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The casts matter: std::tolower is undefined for a negative char, which any byte above 0x7F
    // may be.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A header that would break the request line apart or smuggle another header in.
bool IsWellFormed(const HttpHeader& header) {
    // A colon is refused in names only, where it would end the name early; a value such as a URL
    // may contain one.
    const auto bad = [](std::string_view text, bool colonAllowed) {
        return std::any_of(text.begin(), text.end(), [colonAllowed](char c) {
            return c == '\r' || c == '\n' || c == '\0' || (!colonAllowed && c == ':');
        });
    };
    return !header.Name.empty() && !bad(header.Name, false) && !bad(header.Value, true);
}

// Both time limits end in CURLE_OPERATION_TIMEDOUT, so a slow connect and a slow answer are
// reported alike. A URL with a scheme other than http or https ends as InvalidRequest.
HttpFailureKind FailureOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailureKind::CouldNotResolve;
        case CURLE_COULDNT_CONNECT:
            return HttpFailureKind::CouldNotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailureKind::TimedOut;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailureKind::InvalidRequest;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
            return HttpFailureKind::Tls;
        default:
            return HttpFailureKind::Other;
    }
}

}  // namespace

// One request on its way. It stays at one address while libcurl refers to its buffers.
struct HttpClient::Transfer {
    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle must have left the multi set by now. It is cleaned up before the header
    // list, which it refers to without owning.
    ~Transfer() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }

    // libcurl calls this from curl_multi_perform, possibly many times for one answer; `self` is
    // the pointer set as CURLOPT_WRITEDATA.
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // With a cap of 10, 8 bytes stored and a chunk of 5, room is 2: two bytes are kept and the
        // answer is marked truncated. A chunk that exactly fills the room is not. The inner min
        // keeps the unsigned subtraction from wrapping.
        const std::size_t room = transfer.cap - std::min(transfer.cap, transfer.response.size());
        transfer.response.append(data, std::min(room, bytes));
        if (bytes > room) {
            transfer.truncated = true;
        }
        // The whole chunk counts as taken: the rest of a long answer is read and dropped, so the
        // request still ends with its status instead of a write error.
        return bytes;
    }

    // Reads from the easy handle, so it must run before the transfer is destroyed.
    HttpResult Result(CURLcode code) const {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        HttpResult result;
        if (code == CURLE_OK) {
            result = HttpResult::FromStatus(static_cast<int>(status), response);
        } else {
            // libcurl's own message is more specific but may be empty; the general text for the
            // code then takes its place.
            const std::string detail = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
            result = HttpResult::FromNetworkFailure(FailureOf(code), detail);
            // A transfer can break off after its status arrived, such as a time-out halfway
            // through the body of a 200. The status and the partial text are kept beside the
            // failure; the status is 0 if no response came.
            result.StatusCode = static_cast<int>(status);
            result.HttpError = status >= 400;
            result.Text = response;
        }
        result.TextTruncated = truncated;
        return result;
    }

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // libcurl reads the body from here without copying it, so it must not change or move while the
    // transfer runs.
    std::string body;
    std::string response;
    std::size_t cap = 0;
    bool truncated = false;
    // libcurl writes here during the transfer, so the buffer lives as long as the handle.
    char errorText[CURL_ERROR_SIZE] = {};
    RequestState state;
};

HttpClient::HttpClient(HttpClientSettings clientSettings) : settings(Checked(clientSettings)) {
    EnsureCurlInitialised();
    multi = curl_multi_init();
    // The client still accepts posts in this state: Start queues a failure for each, and Poll
    // delivers it.
    if (multi == nullptr) {
        Log::Error("libcurl could not make a transfer set; every HTTP request will fail");
    }
}

HttpClient::~HttpClient() {
    // Set before any callback runs, so that a post made from one is finished at once by Start and
    // does not join a list that is about to go.
    shuttingDown = true;
    attachment.Detach();
    std::vector<Finished> finished = std::move(failedToStart);
    // Taken out of the map first: a callback may cancel or start requests while this runs.
    auto live = std::move(transfers);
    transfers.clear();
    for (auto& [id, transfer] : live) {
        // Each handle leaves the set before live.clear() cleans it up, and the set itself is
        // released last.
        curl_multi_remove_handle(Multi(multi), transfer->easy);
        finished.emplace_back(transfer->state, CancelledResult("The HTTP client shut down"));
    }
    live.clear();
    FinishAll(finished);
    if (multi != nullptr) {
        curl_multi_cleanup(Multi(multi));
    }
}

void HttpClient::AttachTo(Engine& engine) {
    attachment.Attach(engine, *this);
}

std::size_t HttpClient::InFlightCount() const {
    return transfers.size() + failedToStart.size();
}

void HttpClient::Start(PostRequest request, const RequestState& state) {
    const auto fail = [&](HttpFailureKind kind, std::string error) {
        failedToStart.emplace_back(state, HttpResult::FromNetworkFailure(kind, std::move(error)));
    };
    if (shuttingDown) {
        Finish(*state, CancelledResult("The HTTP client is shutting down"));
        return;
    }
    if (multi == nullptr) {
        fail(HttpFailureKind::Other, "The HTTP client could not be set up");
        return;
    }
    // One bad header fails the whole request; it is not dropped with the rest sent on.
    for (const HttpHeader& header : request.Headers) {
        if (!IsWellFormed(header)) {
            fail(HttpFailureKind::InvalidRequest,
                 "The request header \"" + header.Name + "\" is not well formed");
            return;
        }
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        fail(HttpFailureKind::Other, "libcurl could not make a transfer");
        return;
    }
    // The body reaches its final place before CURLOPT_POSTFIELDS takes its address. Moving it
    // later could leave libcurl a stale pointer, as short strings are commonly stored inside the
    // object.
    transfer->body = std::move(request.Body);
    transfer->cap = settings.MaxResponseBytes;
    transfer->state = state;

    bool callerSetExpect = false;
    for (const HttpHeader& header : request.Headers) {
        callerSetExpect = callerSetExpect || EqualsIgnoringCase(header.Name, "Expect");
        // "Name:" with nothing after it would delete the header; "Name;" sends it empty.
        const std::string line =
            header.Value.empty() ? header.Name + ";" : header.Name + ": " + header.Value;
        // curl_slist_append copies the text, so `line` may go out of scope.
        transfer->headers = curl_slist_append(transfer->headers, line.c_str());
    }
    if (!callerSetExpect) {
        // libcurl would otherwise ask large bodies to wait for "100 Continue", a round trip that
        // servers are free to ignore.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    }

    CURL* easy = transfer->easy;
    // libcurl copies string options such as this one, unlike the body and the header list, so
    // request.Url need not outlive Start.
    curl_easy_setopt(easy, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; the caller gets the 3xx status itself.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
    // Without the length libcurl would stop the body at its first NUL byte.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(transfer->body.size()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // Covers the whole request, connecting included, which is why Checked keeps the connect limit
    // within it.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMilliseconds(settings.TimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     ToMilliseconds(settings.ConnectTimeoutSeconds));
    // Keeps libcurl from using signals for its time-outs, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate names the host in the URL.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.CertificateAuthorityFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.CertificateAuthorityFile.c_str());
    }
    if (!settings.UserAgent.empty()) {
        curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.UserAgent.c_str());
    }
    if (IsLoopbackUrl(request.Url)) {
        // A proxy from the environment cannot reach this machine's loopback interface.
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets Poll get from a finished easy handle back to its Transfer. The pointer stays good when
    // the unique_ptr moves into the map, since the Transfer itself does not move.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    const CURLMcode added = curl_multi_add_handle(Multi(multi), easy);
    // On failure the handle never joined the set, so the Transfer can simply be destroyed on
    // return.
    if (added != CURLM_OK) {
        fail(HttpFailureKind::Other,
             std::string("libcurl could not start the transfer: ") + curl_multi_strerror(added));
        return;
    }
    transfers.emplace(state->Id, std::move(transfer));
}

void HttpClient::Cancel(detail::HttpRequestState& state) {
    const auto found = transfers.find(state.Id);
    if (found != transfers.end()) {
        // Leaves the set first, because erasing the entry destroys the Transfer and cleans up its
        // easy handle.
        curl_multi_remove_handle(Multi(multi), found->second->easy);
        transfers.erase(found);
    } else {
        std::erase_if(failedToStart,
                      [&state](const Finished& entry) { return entry.first.get() == &state; });
    }
    // `state` is used after the client's own reference is dropped, so it must be kept alive
    // elsewhere.
    Finish(state, CancelledResult("Cancelled"));
}

void HttpClient::Poll() {
    std::vector<Finished> finished = std::move(failedToStart);
    // A moved-from vector has no promised contents, so it is emptied explicitly before callbacks
    // can add to it.
    failedToStart.clear();
    if (!transfers.empty()) {
        int running = 0;
        // Does what can be done without waiting. An error is logged, and transfers that did
        // complete are still collected below.
        const CURLMcode performed = curl_multi_perform(Multi(multi), &running);
        if (performed != CURLM_OK) {
            Log::Error(std::string("libcurl could not advance its transfers: ") +
                       curl_multi_strerror(performed));
        }
        int left = 0;
        // One call may complete several transfers, so messages are read until none is left.
        while (CURLMsg* message = curl_multi_info_read(Multi(multi), &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            // The message is only valid until its handle leaves the set: read it first.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            // Copied out because erase destroys the Transfer that leads to it.
            const std::uint64_t id = transfer->state->Id;
            finished.emplace_back(transfer->state, transfer->Result(code));
            curl_multi_remove_handle(Multi(multi), easy);
            transfers.erase(id);
        }
    }
    FinishAll(finished);
}

void HttpClient::FinishAll(std::vector<Finished>& finished) {
    // Callbacks run last, once the client's own lists are settled, since they may post again.
    for (auto& [state, result] : finished) {
        Finish(*state, std::move(result));
    }
}

}  // namespace engine::platform
