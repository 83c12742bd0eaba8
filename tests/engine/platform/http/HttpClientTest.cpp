// The real client against a cpp-httplib server in this process, driven frame by frame by the
// headless engine. libcurl keeps real time, so each test steps frames with short real pauses
// until its request has finished, within a bound that only a broken client reaches.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineScheduler.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/platform/http/HttpClient.h"
#include "tests/engine/platform/http/LoopbackServer.h"

namespace engine::platform::testing {
namespace {

// Every byte value, NULs at the start, the end and throughout; over 1 MiB, longer than any one
// buffer of the transfer and past the size at which libcurl would ask for "100 Continue".
std::string BinaryBody() {
    std::string body;
    // 4200 rounds of 256 values make 1,075,200 bytes, just above the 1,048,576 of 1 MiB; 4096
    // rounds would give exactly 1 MiB and no more.
    for (int round = 0; round < 4200; ++round) {
        for (int value = 0; value < 256; ++value) {
            body.push_back(static_cast<char>(value));
        }
    }
    return body;
}

// Keeps the client in the fixture rather than in the test body, so it outlives the servers and
// request handles a test declares, unless the test resets it first. EngineFixture supplies the
// engine, Step() and the log sink.
class HttpClientTest : public engine::testing::EngineFixture {
protected:
    // Builds a client and attaches it to the fixture's engine, so that Step() drives it. A second
    // call destroys the client before it, and references returned earlier then dangle, as they do
    // after client.reset().
    HttpClient& MakeClient(HttpClientSettings settings = {}) {
        client = std::make_unique<HttpClient>(std::move(settings));
        client->AttachTo(GetEngine());
        return *client;
    }

    // Steps frames until `done` holds; false when the bound passed first.
    template <class Condition>
    bool StepUntil(Condition done, std::chrono::seconds bound = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + bound;
        // The condition is tested before the deadline, so one that already holds costs no frame,
        // and one that came true in the last frame still counts even if the bound passed
        // meanwhile.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool StepUntilDone(const HttpRequest& request) {
        return StepUntil([&] { return request.IsDone(); });
    }

    // Held by pointer so that a test can destroy the client at a chosen moment, even with
    // transfers under way.
    std::unique_ptr<HttpClient> client;
};

TEST_F(HttpClientTest, BinaryBodyArrivesWholeWithItsHeaders) {
    LoopbackServer server([](LoopbackServer&, const httplib::Request&, httplib::Response& answer) {
        answer.set_content("accepted", "text/plain");
    });
    ASSERT_TRUE(server.Started());
    HttpClient& http = MakeClient();
    const std::string body = BinaryBody();

    const HttpRequest request =
        http.Post(server.Url(), body,
                  {{"Content-Type", "application/octet-stream"}, {"X-Model-Version", "0.2.2-r7"}});
    ASSERT_TRUE(StepUntilDone(request));

    const HttpResult& result = request.Result();
    EXPECT_TRUE(result.Succeeded()) << result.Error;
    EXPECT_EQ(result.StatusCode, 200);
    EXPECT_EQ(result.Text, "accepted");
    EXPECT_FALSE(result.TextTruncated);
    ASSERT_EQ(server.RequestCount(), 1U);
    // Requests() returns a copy made under the server's lock, so front() refers into a temporary;
    // storing the record by value keeps it past this statement.
    const LoopbackServer::Received received = server.Requests().front();
    EXPECT_EQ(received.Method, "POST");
    EXPECT_EQ(received.Path, "/events");
    EXPECT_EQ(received.Body.size(), body.size());
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print over a megabyte of raw bytes on a
    // mismatch. The size check before it shows whether bytes were lost or altered.
    EXPECT_TRUE(received.Body == body) << "the body differs from what was posted";
    EXPECT_EQ(received.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(received.Header("X-Model-Version"), "0.2.2-r7");
    // Header() gives an empty string for a header that did not arrive, so this passes when Expect
    // is absent.
    EXPECT_EQ(received.Header("Expect"), "") << "a large body must not wait for 100 Continue";
    EXPECT_EQ(http.InFlightCount(), 0U);
}

TEST_F(HttpClientTest, WithoutContentTypeTheBodyIsLabelledAsBytes) {
    LoopbackServer server([](LoopbackServer&, const httplib::Request&, httplib::Response&) {});
    ASSERT_TRUE(server.Started());
    // The length has to be given: built from the literal alone, the string would end at the NUL
    // and hold 3 bytes instead of 5.
    const HttpRequest request = MakeClient().Post(server.Url(), std::string("a=b\0c", 5));
    ASSERT_TRUE(StepUntilDone(request));
    ASSERT_EQ(server.RequestCount(), 1U);
    EXPECT_EQ(server.Requests().front().Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(server.Requests().front().Body, std::string("a=b\0c", 5));
}

TEST_F(HttpClientTest, ServerErrorSetsTheHttpErrorFlagOnly) {
    LoopbackServer server([](LoopbackServer&, const httplib::Request&, httplib::Response& answer) {
        answer.status = 500;
        answer.set_content("collector broke", "text/plain");
    });
    ASSERT_TRUE(server.Started());
    const HttpRequest request = MakeClient().Post(server.Url(), "payload");
    ASSERT_TRUE(StepUntilDone(request));

    // An error status still belongs to a complete exchange, so the status and the text are kept
    // and the error message is made from the status. NetworkError stays false because the transfer
    // itself went through.
    const HttpResult& result = request.Result();
    EXPECT_EQ(result.StatusCode, 500);
    EXPECT_TRUE(result.HttpError);
    EXPECT_FALSE(result.NetworkError);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.Text, "collector broke");
    EXPECT_EQ(result.Error, "HTTP status 500");
}

TEST_F(HttpClientTest, RefusedConnectionSetsTheNetworkErrorFlag) {
    const int port = UnusedLoopbackPort();
    // The helper answers -1 when it could not find a port, and a URL built from that would fail
    // for a reason other than a refused connection.
    ASSERT_GT(port, 0);
    const HttpRequest request =
        MakeClient().Post("http://127.0.0.1:" + std::to_string(port) + "/events", "payload");
    ASSERT_TRUE(StepUntilDone(request));

    const HttpResult& result = request.Result();
    EXPECT_TRUE(result.NetworkError);
    EXPECT_FALSE(result.HttpError);
    EXPECT_EQ(result.Failure, HttpFailureKind::CouldNotConnect);
    // No answer came, so there is no status to report and 0 stands for that.
    EXPECT_EQ(result.StatusCode, 0);
    EXPECT_FALSE(result.Error.empty());
}

TEST_F(HttpClientTest, HangingServerRunsIntoTheTimeOut) {
    LoopbackServer server(
        [](LoopbackServer& self, const httplib::Request&, httplib::Response&) { self.Hang(); });
    ASSERT_TRUE(server.Started());
    HttpClientSettings settings;
    // Far below both the 10 seconds of StepUntil and the server's own hang limit, so the client's
    // time-out is the first of the three to end the wait.
    settings.TimeoutSeconds = 0.3;
    const HttpRequest request = MakeClient(settings).Post(server.Url(), "payload");
    ASSERT_TRUE(StepUntilDone(request)) << "the time-out never ended the request";

    const HttpResult& result = request.Result();
    EXPECT_TRUE(result.NetworkError);
    EXPECT_EQ(result.Failure, HttpFailureKind::TimedOut);
    // The server records a request before its handler hangs. A count of 1 therefore shows that the
    // time ran out while waiting for the answer, not while connecting.
    EXPECT_EQ(server.RequestCount(), 1U) << "the request reached the server before it hung";
}

TEST_F(HttpClientTest, TimeOutThatIsNotPositiveFallsBackToTheDefault) {
    HttpClientSettings settings;
    settings.TimeoutSeconds = 0.0;
    settings.ConnectTimeoutSeconds = 60.0;
    const HttpClient& http = MakeClient(settings);
    EXPECT_EQ(http.Settings().TimeoutSeconds, HttpClientSettings::DEFAULT_TIMEOUT_SECONDS);
    // The 60 seconds asked for connecting must come out no longer than the total time-out the
    // client settled on, here the default that replaced 0.
    EXPECT_LE(http.Settings().ConnectTimeoutSeconds, http.Settings().TimeoutSeconds);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "not a positive number"));
}

TEST_F(HttpClientTest, ResponseTextIsCappedAndTheRequestStillSucceeds) {
    struct Row {
        const char* name;
        std::optional<std::size_t> cap;  // empty: the default cap
        std::size_t answerBytes;
        std::size_t expectedBytes;
        bool truncated;
    };
    // The flag tells that bytes were dropped, not that the cap was reached: 1000 bytes under a cap
    // of 1000 arrive whole and leave it false, while 5000 bytes keep 1000 and set it. The last row
    // sends 102,400 bytes and keeps 65,536.
    const Row rows[] = {
        {"longer than a small cap", 1000, 5000, 1000, true},
        {"exactly the cap", 1000, 1000, 1000, false},
        {"longer than the default 64 KiB", std::nullopt, 100 * 1024, 64 * 1024, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string answerText;
        for (std::size_t i = 0; i < row.answerBytes; ++i) {
            // The repeating alphabet makes the kept part recognisable. Of 5000 bytes the first
            // 1000 begin with 'a', whereas the last 1000 would begin with 'w' (4000 % 26 is 22),
            // so keeping the wrong end fails the comparison.
            answerText.push_back(static_cast<char>('a' + i % 26));
        }
        // The handler reads answerText by reference from the server's thread. Declared before the
        // server, the string is destroyed after it, when that thread has been joined.
        LoopbackServer server(
            [&answerText](LoopbackServer&, const httplib::Request&, httplib::Response& answer) {
                answer.set_content(answerText, "text/plain");
            });
        ASSERT_TRUE(server.Started());
        HttpClientSettings settings;
        if (row.cap) {
            settings.MaxResponseBytes = *row.cap;
        }
        const HttpRequest request = MakeClient(settings).Post(server.Url(), "payload");
        ASSERT_TRUE(StepUntilDone(request));

        const HttpResult& result = request.Result();
        EXPECT_TRUE(result.Succeeded()) << result.Error;
        EXPECT_EQ(result.StatusCode, 200);
        EXPECT_EQ(result.Text, answerText.substr(0, row.expectedBytes));
        EXPECT_EQ(result.TextTruncated, row.truncated);
        // Ends this row's client while its server still stands, so the next row begins with
        // neither.
        client.reset();
    }
}

TEST_F(HttpClientTest, RequestsThatCannotStartFailInTheNextFrameAndNeverLeave) {
    struct Row {
        const char* name;
        std::string url;
        HttpHeaders headers;
    };
    // A working server is needed although no request should reach it: one that slipped through
    // would be counted instead of failing for want of a listener.
    LoopbackServer server([](LoopbackServer&, const httplib::Request&, httplib::Response&) {});
    ASSERT_TRUE(server.Started());
    // Points at the live server's port, which leaves the scheme as the one thing wrong with this
    // URL.
    const std::string ftpUrl = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/events";
    // Each of the last three rows spoils one header and keeps a good URL. Sent as given, the value
    // with a line break would put a second header line on the wire, and the name with a colon
    // would shift where the name ends.
    const Row rows[] = {
        {"a scheme other than http", ftpUrl, {}},
        {"a header value that smuggles a line", server.Url(), {{"X-A", "1\r\nX-Evil: 2"}}},
        {"a header name with a colon", server.Url(), {{"X-A: 1", "2"}}},
        {"an empty header name", server.Url(), {{"", "2"}}},
    };
    HttpClient& http = MakeClient();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int calls = 0;
        const HttpRequest request =
            http.Post(row.url, "payload", row.headers, [&calls](const HttpResult&) { ++calls; });
        // Post hands back the handle before the callback can run, even for a request it can
        // already tell is bad, so callers need not expect a callback during the call.
        EXPECT_FALSE(request.IsDone()) << "a request never finishes inside Post";
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(StepUntilDone(request));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(request.Result().NetworkError);
        EXPECT_EQ(request.Result().Failure, HttpFailureKind::InvalidRequest);
    }
    // One count covers all four rows, as they share the server.
    EXPECT_EQ(server.RequestCount(), 0U);
}

TEST_F(HttpClientTest, LoopbackBypassesAProxyFromTheEnvironment) {
    LoopbackServer server([](LoopbackServer&, const httplib::Request&, httplib::Response&) {});
    ASSERT_TRUE(server.Started());
    // With nothing listening there, a request sent through the proxy would be refused. Success
    // therefore shows that the client connected directly.
    const int deadProxy = UnusedLoopbackPort();
    const std::string proxy = "http://127.0.0.1:" + std::to_string(deadProxy);
    const char* before = std::getenv("http_proxy");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    setenv("http_proxy", proxy.c_str(), 1);

    const HttpRequest request = MakeClient().Post(server.Url(), "payload");
    // Stored rather than asserted here: a failing ASSERT leaves the function at once, and the
    // changed http_proxy would stay set for later tests in this process.
    const bool finished = StepUntilDone(request);
    if (saved) {
        setenv("http_proxy", saved->c_str(), 1);
    } else {
        unsetenv("http_proxy");
    }
    ASSERT_TRUE(finished);
    EXPECT_TRUE(request.Result().Succeeded()) << request.Result().Error;
    EXPECT_EQ(server.RequestCount(), 1U);
}

TEST_F(HttpClientTest, CancelEndsTheTransferAndCallsBackOnce) {
    LoopbackServer server(
        [](LoopbackServer& self, const httplib::Request&, httplib::Response&) { self.Hang(); });
    ASSERT_TRUE(server.Started());
    HttpClient& http = MakeClient();
    std::vector<std::string> story;
    const HttpRequest request = http.Post(server.Url(), "payload", {}, [&](const HttpResult& r) {
        story.push_back("done: " + r.Error);
    });
    // Waits until the server has recorded the request, so that Cancel meets a transfer under way
    // and not one still to be sent.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }));

    // Cancelling takes effect inside the call: the result, the done state and the in-flight count
    // are checked below without another frame.
    EXPECT_TRUE(request.Cancel());
    EXPECT_FALSE(request.Cancel()) << "a finished request cannot be cancelled again";
    EXPECT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result().Failure, HttpFailureKind::Cancelled);
    EXPECT_EQ(http.InFlightCount(), 0U);
    // Extra frames give a mistaken second callback the chance to show up in the story.
    Step(3);
    EXPECT_EQ(story, std::vector<std::string>{"done: Cancelled"});
}

TEST_F(HttpClientTest, DestroyingTheClientMidTransferFinishesEveryRequest) {
    LoopbackServer server(
        [](LoopbackServer& self, const httplib::Request&, httplib::Response&) { self.Hang(); });
    ASSERT_TRUE(server.Started());
    HttpClient& http = MakeClient();
    std::vector<std::string> story;
    const auto tell = [&story](const HttpResult& result) { story.push_back(result.Error); };
    const HttpRequest first = http.Post(server.Url(), "one", {}, tell);
    const HttpRequest second = http.Post(server.Url(), "two", {}, tell);
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 2; }));

    // Destruction itself finishes both requests and runs their callbacks. The handles stay usable
    // afterwards, with the result still readable and Cancel answering false.
    client.reset();
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(first.Result().Failure, HttpFailureKind::Cancelled);
    // Both entries carry the same text, so the order in which the two requests finish is left
    // open.
    EXPECT_EQ(story,
              (std::vector<std::string>{"The HTTP client shut down", "The HTTP client shut down"}));
    EXPECT_FALSE(first.Cancel());
    Step(3);  // the engine no longer calls the client it was attached to
    EXPECT_EQ(story.size(), 2U);
}

// A routine that posts, waits for the answer and posts again from the first one's callback.
struct Poster : Component {};

// The routine holds http and story by reference across its waits, so both must outlive it; url is
// taken by value and lives in the coroutine's own frame.
Routine PostTwice(IHttpClient& http, std::string url, std::vector<std::string>& story) {
    // Declared ahead of the first post because that post's callback assigns it. It lives in the
    // coroutine frame, so the captured reference stays valid while the routine is suspended.
    HttpRequest second;
    const HttpRequest first = http.Post(url, "first", {}, [&](const HttpResult& result) {
        story.push_back("first answered " + std::to_string(result.StatusCode));
        second = http.Post(url, "second");
    });
    story.push_back("posted");
    // Relies on the callback running before the waiting routine resumes: by then the second post
    // has filled `second`, which the next wait needs.
    co_await first.Wait();
    story.push_back("resumed after first");
    co_await second.Wait();
    story.push_back("resumed after second " + std::to_string(second.Result().StatusCode));
}

TEST_F(HttpClientTest, RoutineAwaitsRequestsAndCallbacksMayPostAgain) {
    LoopbackServer server([](LoopbackServer&, const httplib::Request&, httplib::Response& answer) {
        answer.status = 202;
    });
    ASSERT_TRUE(server.Started());
    HttpClient& http = MakeClient();
    std::vector<std::string> story;
    Poster& poster = GameObject::Create("poster").AddComponent<Poster>();
    const RoutineHandle handle = poster.StartRoutine(PostTwice(http, server.Url(), story));
    ASSERT_TRUE(StepUntil([&] { return !GetEngine().Routines().IsRunning(handle); }));

    // "posted" ahead of "first answered" shows that Post returned before the callback ran, and
    // "first answered" ahead of "resumed" that the callback comes before the waiting routine.
    EXPECT_EQ(story, (std::vector<std::string>{"posted", "first answered 202",
                                               "resumed after first", "resumed after second 202"}));
    // Asserted, not merely expected, because the next line indexes the second record. Its place is
    // certain, since the second request is posted only after the first was answered.
    ASSERT_EQ(server.RequestCount(), 2U);
    EXPECT_EQ(server.Requests()[1].Body, "second");
}

}  // namespace
}  // namespace engine::platform::testing
