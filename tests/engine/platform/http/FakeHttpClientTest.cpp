// The scripted client that game tests post through, and the process-wide client slot.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/platform/http/FakeHttpClient.h"

namespace engine::platform::testing {
namespace {

using Lines = std::vector<std::string>;

// Attaches the fake client to the engine, so that Step() delivers the scripted answers.
class FakeHttpClientTest : public engine::testing::EngineFixture {
protected:
    FakeHttpClientTest() { http.AttachTo(GetEngine()); }

    // Posts a request whose callback adds one line to the story, such as "a 500" or "c 0 network
    // error". The order of the lines is the order in which answers arrived, not the order of
    // posting.
    HttpRequest PostTold(const std::string& name) {
        return http.Post("https://collector.test/events", name, {},
                         [this, name](const HttpResult& result) {
                             story.push_back(name + " " + std::to_string(result.StatusCode) +
                                             (result.NetworkError ? " network error" : ""));
                         });
    }

    Lines story;  // before the client: its destruction still tells the story
    FakeHttpClient http;
};

// Posts use up the script in order: a gets 500, b is held, c times out, and d finds the script
// empty and gets the default 200.
TEST_F(FakeHttpClientTest, RepliesFollowTheScriptThenTheDefault) {
    http.Reply(HttpResult::FromStatus(500));
    http.Hold();
    http.Reply(HttpResult::FromNetworkFailure(HttpFailureKind::TimedOut, "timed out"));
    const HttpRequest a = PostTold("a");
    const HttpRequest b = PostTold("b");
    const HttpRequest c = PostTold("c");
    const HttpRequest d = PostTold("d");
    EXPECT_EQ(story, Lines{}) << "nothing is answered inside Post";
    EXPECT_EQ(http.InFlightCount(), 4U);

    Step();
    // The held b does not block the later requests. A network failure has no HTTP status, so c
    // reports 0.
    EXPECT_EQ(story, (Lines{"a 500", "c 0 network error", "d 200"}));
    EXPECT_TRUE(a.Result().HttpError);
    EXPECT_FALSE(b.IsDone());
    EXPECT_EQ(http.HeldCount(), 1U);

    // Releasing answers the request at once, without a frame. The second call finds nothing held
    // and returns false.
    EXPECT_TRUE(http.ReleaseHeld(HttpResult::FromStatus(201)));
    EXPECT_FALSE(http.ReleaseHeld(HttpResult::FromStatus(201)));
    EXPECT_EQ(story.back(), "b 201");
    EXPECT_EQ(http.InFlightCount(), 0U);
}

TEST_F(FakeHttpClientTest, RecordsEachPostWithItsContentType) {
    // The length 2 keeps the leading nul in the body; from the bare literal the string would be
    // empty.
    const HttpRequest request = http.Post("https://collector.test/events", std::string("\0x", 2),
                                          {{"X-Model-Version", "0.2.2-r7"}});
    ASSERT_EQ(http.Posts().size(), 1U);
    const FakeHttpClient::RecordedPost& post = http.Posts().front();
    EXPECT_EQ(post.Url, "https://collector.test/events");
    EXPECT_EQ(post.Body, std::string("\0x", 2));
    // Looked up in another case than it was posted with, since HTTP header names ignore case.
    EXPECT_EQ(post.Header("x-model-version"), "0.2.2-r7");
    EXPECT_EQ(post.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(post.Request.Id(), request.Id());

    http.Post("https://collector.test/events", "", {{"content-type", "text/plain"}});
    // The lowercase name has to be recognised as a Content-Type, or the default would be added as
    // a second header.
    EXPECT_EQ(http.Posts().back().Headers.size(), 1U) << "the caller's Content-Type is kept";
    EXPECT_EQ(http.Posts().back().Header("Content-Type"), "text/plain");
}

TEST_F(FakeHttpClientTest, CancelAndDestructionFinishHeldRequests) {
    http.Hold();
    http.Hold();
    const HttpRequest cancelled = PostTold("cancelled");
    const HttpRequest orphaned = PostTold("orphaned");
    // Cancelling runs the callback before it returns, so the story has its line without a Step.
    EXPECT_TRUE(cancelled.Cancel());
    EXPECT_EQ(story, Lines{"cancelled 0 network error"});
    EXPECT_EQ(cancelled.Result().Failure, HttpFailureKind::Cancelled);
    EXPECT_EQ(http.HeldCount(), 1U);
    // Declared outside the block so that the handle outlives its client; the result must stay
    // readable after the client is gone.
    HttpRequest orphan;
    {
        FakeHttpClient other;
        other.Hold();
        orphan = other.Post("https://collector.test/events", "x");
        EXPECT_FALSE(orphan.IsDone());
    }
    EXPECT_TRUE(orphan.IsDone());
    EXPECT_EQ(orphan.Result().Failure, HttpFailureKind::Cancelled);
    EXPECT_EQ(orphan.Result().Error, "The HTTP client shut down");
    // Destroying the other client must not finish requests that belong to this one.
    EXPECT_FALSE(orphaned.IsDone());
}

TEST_F(FakeHttpClientTest, NullAndUnfinishedRequestsNeverReadAsSuccess) {
    http.Hold();
    const HttpRequest pending = http.Post("https://collector.test/events", "x");
    EXPECT_FALSE(pending.Result().Succeeded());
    EXPECT_TRUE(pending.Result().NetworkError);
    const HttpRequest none;
    EXPECT_TRUE(none.IsNull());
    // A null request counts as done, so code that waits for completion does not wait forever, but
    // its result is still not a success.
    EXPECT_TRUE(none.IsDone());
    EXPECT_FALSE(none.Result().Succeeded());
    EXPECT_FALSE(none.Cancel());
}

// Adds nothing to Component; it exists only to have an object that can run the routine.
struct Waiter : Component {};

// Takes the request by value, so the suspended coroutine keeps its own handle. The story is a
// reference and has to outlive the routine.
Routine WaitForAnswer(HttpRequest request, Lines& story) {
    story.push_back("waiting");
    co_await request.Wait();
    story.push_back("answered " + std::to_string(request.Result().StatusCode));
}

TEST_F(FakeHttpClientTest, RoutineResumesInTheFrameThatSeesTheAnswer) {
    http.Hold();
    const HttpRequest request = http.Post("https://collector.test/events", "x");
    Waiter& waiter = GameObject::Create("waiter").AddComponent<Waiter>();
    waiter.StartRoutine(WaitForAnswer(request, story));
    // Three frames without an answer show that the routine stays suspended and does not resume on
    // every frame.
    Step(3);
    EXPECT_EQ(story, Lines{"waiting"});
    http.ReleaseHeld(HttpResult::FromStatus(204));
    // One frame after the release has to be enough for the routine to resume and finish.
    Step();
    EXPECT_EQ(story, (Lines{"waiting", "answered 204"}));
}

// Asking with none installed is a programming error; a build without assertions answers with a
// client whose posts fail at once.
TEST(CurrentHttpClient, FallsBackToAClientThatFailsAndFollowsInstalledOnes) {
    // The fallback is used only with nothing installed, so a client left over from another test
    // would make the rest meaningless.
    ASSERT_FALSE(IHttpClient::HasCurrent());
    EXPECT_DEBUG_DEATH(
        {
            int calls = 0;
            const HttpRequest request = IHttpClient::Current().Post(
                "https://collector.test/events", "x", {}, [&calls](const HttpResult&) { ++calls; });
            EXPECT_TRUE(request.IsDone()) << "nothing would ever poll the fallback";
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(request.Result().NetworkError);
        },
        "no service installed");

    {
        FakeHttpClient fake;
        // Declared after the client, so it is destroyed first and the slot is cleared while the
        // client still exists.
        const ServiceInstall installed(fake);
        EXPECT_EQ(&IHttpClient::Current(), &fake);
    }
    EXPECT_FALSE(IHttpClient::HasCurrent());
}

}  // namespace
}  // namespace engine::platform::testing
