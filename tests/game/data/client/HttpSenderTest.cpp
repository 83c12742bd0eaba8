// The HTTP sender: when batches go out, what a request carries, what leaves the buffer after an
// answer (or none), single posts, dry runs and the quit grace period.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/http/HttpClient.h"
#include "game/data/HttpSender.h"
#include "game/data/buffer/BufferFileBinary.h"
#include "game/data/buffer/BufferMemory.h"
#include "game/data/util/TimestampUtil.h"
#include "tests/game/data/client/ClientTestSupport.h"

namespace Nox::Data::testing {
namespace {

using engine::platform::HttpFailureKind;
using engine::platform::HttpResult;

// A client that only the HTTP interface knows (no engine system): every request started is
// answered 200 at the next Poll.
class AnswerOnPollClient final : public engine::platform::IHttpClient {
public:
    // Takes the list out before answering, so a request that a completion starts lands in the
    // emptied `started` and waits for the next Poll instead of changing the vector under the loop.
    void Poll() override {
        ++polls;
        auto answered = std::move(started);
        // A moved-from vector has no guaranteed content. The clear makes it empty for certain, so
        // InFlightCount() is right while the answers are handed out.
        started.clear();
        for (const auto& state : answered) {
            Finish(*state, HttpResult::FromStatus(200));
        }
    }
    std::size_t InFlightCount() const override { return started.size(); }
    int Polls() const { return polls; }

protected:
    void Start(PostRequest /*request*/, const RequestState& state) override {
        started.push_back(state);
    }
    void Cancel(engine::platform::detail::HttpRequestState& state) override {
        // Requests are told apart by the address of their state. The entry leaves the list before
        // it is finished, so a later Poll cannot answer a cancelled request with 200 as well.
        std::erase_if(started, [&](const RequestState& held) { return held.get() == &state; });
        Finish(state, CancelledResult("Cancelled"));
    }

private:
    std::vector<RequestState> started;
    int polls = 0;
};

// Tests set the switches first and then call MakeSender(), which copies `online`, `insideEditor`
// and `makeBuffer` at that moment; a later change reaches only the next sender. With the fake
// client, an answer is handled when a frame is stepped or when FinishPendingPosts() runs, not
// inside the call that posts.
class HttpSenderTest : public AnalyticsFixture {
protected:
    HttpSenderTest() : runner(engine::GameObject::Create("Client").AddComponent<RoutineRunner>()) {}

    void TearDown() override {
        // The sender was given the runner, the fake client and callbacks into this fixture, so it
        // has to go while they still exist, ahead of the base class's own teardown.
        sender.reset();
        AnalyticsFixture::TearDown();
    }

    // A sender over `client` (the fake when null) with the test's switches.
    HttpSender& MakeSender(engine::platform::IHttpClient* client = nullptr) {
        // The old sender goes first because it was given a pointer to the PlatformInfo that is
        // replaced below. It also keeps two senders from being alive at once when a row or a "next
        // run" builds another.
        sender.reset();
        engine::platform::PlatformSettings settings = WebPlayer();
        settings.InternetReachable = online;
        settings.InsideEditor = insideEditor;
        senderPlatform = std::make_unique<engine::platform::PlatformInfo>(settings);
        HttpSenderContext context;
        context.Http = client != nullptr ? client : &http;
        context.Clock.UtcNow = [this] { return utcClock.UtcNow(); };
        // Each read moves this clock on by a quarter of a second, so a loop that waits on real
        // time ends without sleeping: a limit of 2.0 s is used up after eight further reads.
        context.Clock.RealSeconds = [this] { return realSeconds += 0.25; };
        context.Platform = senderPlatform.get();
        context.MakeBuffer = makeBuffer;
        context.Debug = [this](std::string_view message) { debug.emplace_back(message); };
        sender = std::make_unique<HttpSender>(config, build, runner, std::move(context));
        return *sender;
    }

    // Events are named by number, so PostEvents(10, 3) adds e10, e11 and e12, the names
    // Sequence(10, 3) is compared with. A failed assertion in here leaves only this helper; the
    // calling test goes on.
    void PostEvents(int first, int count) {
        for (int i = first; i < first + count; ++i) {
            ASSERT_TRUE(sender->Post(NamedEvent("e" + std::to_string(i))));
        }
    }

    // Compares whole messages, so a debug line with more text around `text` does not count.
    std::size_t DebugCount(std::string_view text) const {
        return static_cast<std::size_t>(std::count(debug.begin(), debug.end(), text));
    }

    // at() throws when there was no such post, which fails the test instead of reading past the
    // end.
    std::vector<std::string> PostedNames(std::size_t post) const {
        return Names(DecodeBody(http.Posts().at(post).Body));
    }

    // With ten events to a batch, the tests post 0 to 9 to make a post due and fewer to keep it
    // from being due by count.
    DataClientConfig config = MemoryConfig(10);
    SdkBuildConfig build = BuildConfig();
    RoutineRunner& runner;
    bool online = true;
    bool insideEditor = false;
    double realSeconds = 0.0;
    // Left empty by all tests but the one with the throwing buffer; the others get the buffer that
    // `config` selects.
    std::function<std::unique_ptr<Buffer::IBuffer>()> makeBuffer;
    std::vector<std::string> debug;
    std::unique_ptr<engine::platform::PlatformInfo> senderPlatform;
    // Declared last, so it is destroyed before the platform and the clock value it reaches through
    // its context, the same order that TearDown() keeps.
    std::unique_ptr<HttpSender> sender;
};

// ---- Against the loopback collector -----------------------------------------------------------

TEST_F(HttpSenderTest, TenthEventPostsOneOrderedBatchWithExactlyTheTwoHeaders) {
    // Locals are destroyed in reverse order, so the collector outlives the client that talks to
    // it.
    LoopbackCollector collector;
    engine::platform::HttpClient client;
    client.AttachTo(GetEngine());
    build = BuildConfig(collector.Endpoint());
    auto& sending = MakeSender(&client);

    // One event short of a batch: three frames pass and still nothing may be pending.
    PostEvents(0, 9);
    Step(3);
    EXPECT_EQ(sending.PendingPostCount(), 0U);
    EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), 9);

    // Moves the clock between the ninth and the tenth event, so the time sent shows when it was
    // taken. The clock starts on a whole second, so a batch stamped as it is posted carries 500
    // ms, or 500,000,000 ns; a stamp from the first event would carry 0.
    utcClock.Advance(std::chrono::milliseconds(500));
    PostEvents(9, 1);
    ASSERT_TRUE(StepUntil([&] { return !sending.IsPostingBufferEvents(); }));

    const auto received = collector.Requests();
    ASSERT_EQ(received.size(), 1U);
    // The collector gives a list of values for each header, so comparing whole lists also catches
    // a header that was sent twice.
    EXPECT_EQ(received[0].ContentType, std::vector<std::string>{"application/octet-stream"});
    EXPECT_EQ(received[0].ModelVersion, std::vector<std::string>{"0.2.2-r7"});
    const auto batch = DecodeBody(received[0].Body);
    EXPECT_EQ(Names(batch), Sequence(0, 10));
    EXPECT_EQ(batch.timesent().SerializeAsString(),
              Util::TimestampUtil::ToTimestamp(utcClock.UtcNow()).SerializeAsString());
    EXPECT_EQ(batch.timesent().nanos(), 500'000'000);
    EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), 0);
    EXPECT_EQ(ErrorCount(), 0U);
}

TEST_F(HttpSenderTest, ErrorStatusKeepsTheBatchAndTheNextPostSendsEverything) {
    LoopbackCollector collector;
    engine::platform::HttpClient client;
    client.AttachTo(GetEngine());
    build = BuildConfig(collector.Endpoint());
    auto& sending = MakeSender(&client);

    collector.AnswerWith(500);
    PostEvents(0, 10);
    ASSERT_TRUE(StepUntil([&] { return !sending.IsPostingBufferEvents(); }));
    EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), 10);
    EXPECT_TRUE(LogSink().Contains(engine::LogLevel::Error,
                                   "Failed to track event(s), message: HTTP status 500"));

    collector.AnswerWith(200);
    // One more event is enough: the ten that were refused are still held, so the eleventh finds a
    // post due at once and the second request carries e0 to e10 in their first order.
    PostEvents(10, 1);
    ASSERT_TRUE(StepUntil([&] { return !sending.IsPostingBufferEvents(); }));
    const auto received = collector.Requests();
    ASSERT_EQ(received.size(), 2U);
    EXPECT_EQ(Names(DecodeBody(received[1].Body)), Sequence(0, 11));
    EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), 0);
}

TEST_F(HttpSenderTest, NetworkFailuresKeepTheBatchAndFreeTheSender) {
    struct Row {
        const char* name;
        bool hangingCollector;  // else: nothing listens
    };
    const Row rows[] = {{"time-out", true}, {"refused connection", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        LoopbackCollector collector;
        engine::platform::HttpClientSettings settings;
        // Short, so that the row with the silent collector reaches its time-out while StepUntil()
        // is still stepping.
        settings.TimeoutSeconds = 0.3;
        engine::platform::HttpClient client(settings);
        client.AttachTo(GetEngine());
        if (row.hangingCollector) {
            collector.Hang();
            build = BuildConfig(collector.Endpoint());
        } else {
            build = BuildConfig(LoopbackCollector::RefusedEndpoint());
        }
        auto& sending = MakeSender(&client);

        PostEvents(0, 10);
        ASSERT_TRUE(StepUntil([&] { return !sending.IsPostingBufferEvents(); }));
        EXPECT_EQ(BufferedNames(*sending.EventBuffer()), Sequence(0, 10));
        EXPECT_TRUE(
            LogSink().Contains(engine::LogLevel::Error, "Failed to track event(s), message: "));
        // A hanging collector has received the request and only withholds the answer, so it counts
        // one. In the other row the request goes to an endpoint that refuses it, and this
        // collector sees none.
        EXPECT_EQ(collector.RequestCount(), row.hangingCollector ? 1U : 0U);
        // The client lives only as long as this pass of the loop and the sender holds a pointer to
        // it, so the sender has to go first.
        sender.reset();
    }
}

// ---- Against the fake HTTP client -------------------------------------------------------------

TEST_F(HttpSenderTest, EventsPostedDuringAFlightStayForTheNextPost) {
    config.bufferSeconds = 30;
    auto& sending = MakeSender();
    http.Hold();
    PostEvents(0, 10);
    ASSERT_EQ(http.Posts().size(), 1U);
    // Stays inside the 30 seconds of the flush timer but uses up most of them, so that a restart
    // of the timer can be told from one that kept running.
    StepSeconds(25);

    PostEvents(10, 3);
    // Ten events are still held, so a post is due at each of the three new ones. Each attempt
    // finds the flight and gives up with one message, which is why the count is three.
    EXPECT_EQ(DebugCount("Currently posting buffer events, skipping this round"), 3U);
    EXPECT_EQ(http.Posts().size(), 1U);

    ASSERT_TRUE(http.ReleaseHeld(HttpResult::FromStatus(200)));
    Step();
    EXPECT_FALSE(sending.IsPostingBufferEvents());
    EXPECT_EQ(BufferedNames(*sending.EventBuffer()), Sequence(10, 3));
    // The removal restarted the flush timer at 25 s: 15 s later a post is not due yet.
    StepSeconds(15);
    // By now 40 s have passed since the first events, more than the 30 allowed, so a timer that
    // had not been restarted would ask for a flush. The three events held are too few to do so by
    // count.
    EXPECT_FALSE(sending.EventBuffer()->ShouldFlush());
}

TEST_F(HttpSenderTest, HardLimitDropsDuringAFlightAreNotRemovedTwice) {
    config.bufferHardLimit = 12;
    config.bufferHardLimitRemoveEvents = 5;
    auto& sending = MakeSender();
    http.Hold();
    PostEvents(0, 10);  // e0..e9 in flight
    // Twelve held minus five dropped leaves e5 to e11, and e12 makes eight. The five dropped
    // events belonged to the batch in flight, so of its ten only e5 to e9 are left to remove.
    PostEvents(10, 3);  // the third finds 12 held and drops e0..e4 first
    ASSERT_EQ(BufferedNames(*sending.EventBuffer()), Sequence(5, 8));
    EXPECT_EQ(sending.PostingNumberOfEvents(), 5);

    ASSERT_TRUE(http.ReleaseHeld(HttpResult::FromStatus(200)));
    Step();
    // Removing the five that remain of the batch leaves e10 to e12. Removing the ten that were
    // sent would have taken these three as well, although no request carried them.
    EXPECT_EQ(BufferedNames(*sending.EventBuffer()), Sequence(10, 3));
}

TEST_F(HttpSenderTest, FlushPostsTheWholeBufferAndRemovesItOnlyOnceAccepted) {
    struct Row {
        const char* name;
        bool online;
        int status;
        std::size_t posts;
        int heldInFlight;
        int heldAfterAnswer;
    };
    const Row rows[] = {
        {"offline", false, 200, 0, 4, 4},
        {"online, accepted", true, 200, 1, 4, 0},
        {"online, refused", true, 500, 1, 4, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        http.ClearPosts();
        online = row.online;
        // Has to come after `online` is set, because the platform settings are filled in here and
        // not read again from the fixture.
        auto& sending = MakeSender();
        // Four events are below the batch size, so only the flush below can cause a post.
        PostEvents(0, 4);
        http.SetDefaultReply(HttpResult::FromStatus(row.status));

        sending.FlushPostEvents();
        EXPECT_EQ(http.Posts().size(), row.posts);
        // Checked before any frame runs: even an accepted batch stays in the buffer until its
        // answer is handled, so a post that fails loses nothing.
        EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), row.heldInFlight);
        Step();
        EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), row.heldAfterAnswer);
        EXPECT_FALSE(sending.IsPostingBufferEvents());
        if (row.posts > 0) {
            EXPECT_EQ(PostedNames(0), Sequence(0, 4));
        }
    }
}

TEST_F(HttpSenderTest, QuitGracePeriodFinishesAPendingPostWithoutFrames) {
    struct Row {
        const char* name;
        bool collectorHangs;
        bool finished;
        int heldAfter;
    };
    const Row rows[] = {{"answered", false, true, 0}, {"hangs", true, false, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts the clock again for each row, since the upper bound below is an absolute reading.
        realSeconds = 0.0;
        auto& sending = MakeSender();
        PostEvents(0, 4);
        if (row.collectorHangs) {
            http.Hold();
        }
        sending.FlushPostEvents();

        // No Step() runs between the flush and this call, so the answer can only be handled by the
        // call itself. It returns false when the time runs out with a post still pending.
        EXPECT_EQ(sending.FinishPendingPosts(2.0), row.finished);
        EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), row.heldAfter);
        EXPECT_EQ(sending.IsPostingBufferEvents(), row.collectorHangs);
        // Allows the 2.0 s of the grace period plus two more reads of a clock that moves 0.25 s
        // each time.
        EXPECT_LE(realSeconds, 2.5);
        // A frame after the grace period handles nothing twice.
        Step();
        EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), row.heldAfter);
        if (row.collectorHangs) {
            // Running out of time does not give the post up: the sender still counts it as in
            // flight, and an answer that comes later removes the four events as usual.
            http.ReleaseHeld(HttpResult::FromStatus(200));
            Step();
            EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), 0);
        }
    }
}

// No frame runs at quit, so the grace period polls the client itself, whatever kind it is.
TEST_F(HttpSenderTest, QuitGracePeriodPollsAClientKnownOnlyThroughItsInterface) {
    AnswerOnPollClient client;
    auto& sending = MakeSender(&client);
    PostEvents(0, 4);
    sending.FlushPostEvents();
    ASSERT_EQ(sending.PendingPostCount(), 1U);

    EXPECT_TRUE(sending.FinishPendingPosts(2.0));
    EXPECT_GE(client.Polls(), 1);
    EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), 0);
    // The client is a local of this test, so the sender that points to it goes before the client
    // does.
    sender.reset();
}

// At quit the flush goes out once. Only when it found an earlier batch in flight, and so sent
// nothing itself, does what is still buffered once that batch is handled go out once more.
TEST_F(HttpSenderTest, QuitSendsTheBufferOnceAndFlushesAgainOnlyAfterABatchInFlight) {
    struct Row {
        const char* name;
        bool batchInFlightAtQuit;
        int status;
        std::size_t requests;
        int heldAfter;
        std::vector<std::string> secondRequest;
    };
    const Row rows[] = {
        {"the quit flush is accepted", false, 200, 1, 0, {}},
        {"the quit flush is refused: not posted again", false, 500, 1, 4, {}},
        {"a batch in flight, then the rest flushed once", true, 200, 2, 0, Sequence(10, 2)},
        {"a batch in flight, both refused: no third request", true, 500, 2, 12, Sequence(0, 12)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        http.ClearPosts();
        http.SetDefaultReply(HttpResult::FromStatus(row.status));
        realSeconds = 0.0;
        auto& sending = MakeSender();
        if (row.batchInFlightAtQuit) {
            // Ten events start a batch and two more wait behind it. If the batch is accepted, the
            // second request holds just e10 and e11; if it is refused, its ten events stay and the
            // second request holds all twelve.
            PostEvents(0, 10);  // the tenth starts a batch that the quit flush finds in flight
            PostEvents(10, 2);
            ASSERT_TRUE(sending.IsPostingBufferEvents());
        } else {
            PostEvents(0, 4);
        }
        sending.FlushPostEvents();

        // True means that nothing is pending any more, not that the events were accepted: the
        // refused rows also return true and keep their events.
        EXPECT_TRUE(sending.FinishPendingPosts(2.0));
        EXPECT_EQ(http.Posts().size(), row.requests);
        EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), row.heldAfter);
        if (row.requests > 1) {
            EXPECT_EQ(PostedNames(1), row.secondRequest);
        }
    }
}

TEST_F(HttpSenderTest, WithoutBufferingEveryEventIsPostedAlone) {
    struct Row {
        const char* name;
        DataClientConfig::BufferType type;
        int bufferEvents;
        int bufferSeconds;
        const char* report;  // the debug message, or the error for an unknown type
    };
    // Shared by three rows: a missing type, zero seconds and zero events each turn buffering off
    // on their own, with the other two values left usable.
    const char* const noBuffering =
        "Buffer config parameters set to 0, or no type selected, not going to do buffering";
    const Row rows[] = {
        {"type none", DataClientConfig::BufferType::none, 10, 30, noBuffering},
        {"zero seconds", DataClientConfig::BufferType::memory, 10, 0, noBuffering},
        {"zero events", DataClientConfig::BufferType::fileBinary, 0, 30, noBuffering},
        {"unknown type", static_cast<DataClientConfig::BufferType>(9), 10, 30,
         "Unknown buffer type selected, not going to do buffering. Selected type: 9"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        http.ClearPosts();
        debug.clear();
        LogSink().Clear();
        config.useBufferType = row.type;
        config.bufferEvents = row.bufferEvents;
        config.bufferSeconds = row.bufferSeconds;
        auto& sending = MakeSender();
        EXPECT_FALSE(sending.BufferEnabled());
        // Configurations that turn buffering off are reported as a debug message, an unknown type
        // as an error in the log. Either place will do here, since each row's text belongs to just
        // one of them.
        EXPECT_TRUE(DebugCount(row.report) == 1 ||
                    LogSink().Contains(engine::LogLevel::Error, row.report));

        PostEvents(0, 3);
        // Without a buffer there is no waiting for a flight to end: three events give three
        // requests before a single frame has run.
        ASSERT_EQ(http.Posts().size(), 3U);
        for (std::size_t post = 0; post < 3; ++post) {
            const auto single = DecodeBody(http.Posts()[post].Body);
            EXPECT_EQ(Names(single), std::vector<std::string>{"e" + std::to_string(post)});
            EXPECT_TRUE(single.has_timesent());
        }
        Step();
        EXPECT_EQ(sending.PendingPostCount(), 0U);
    }
}

TEST_F(HttpSenderTest, EachRequestCarriesExactlyTheTwoHeaders) {
    build.modelVersion = "9.9-test";
    MakeSender();
    PostEvents(0, 10);
    ASSERT_EQ(http.Posts().size(), 1U);
    const auto& post = http.Posts()[0];
    EXPECT_EQ(post.Url, "http://127.0.0.1:9/events");
    // The count together with the two lookups below rules out a third header.
    ASSERT_EQ(post.Headers.size(), 2U);
    EXPECT_EQ(post.Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(post.Header("X-Model-Version"), "9.9-test");
}

TEST_F(HttpSenderTest, WithoutAnEndpointEventsWaitInTheBufferUpToItsHardLimit) {
    config = MemoryConfig(2);
    // A file buffer, because the events have to outlast the first sender and be found again by the
    // second one.
    config.useBufferType = DataClientConfig::BufferType::fileBinary;
    config.bufferHardLimit = 5;
    config.bufferHardLimitRemoveEvents = 2;
    build = BuildConfig("");
    auto& waiting = MakeSender();
    // From the sixth event on, an event that finds five held drops the oldest two and makes four,
    // and the next one makes five again. e5, e7 and so on to e19 each end at four, so e16 to e19
    // are left.
    PostEvents(0, 20);
    waiting.FlushPostEvents();
    EXPECT_TRUE(http.Posts().empty());
    EXPECT_EQ(waiting.EventBuffer()->NumberOfEvents(), 4);

    // The next run has a collector: what waited goes out at start-up.
    build = BuildConfig();
    // Building the sender is enough to post: no event is added between this line and the check.
    auto& next = MakeSender();
    ASSERT_EQ(http.Posts().size(), 1U);
    EXPECT_EQ(PostedNames(0), Sequence(16, 4));
    Step();
    EXPECT_EQ(next.EventBuffer()->NumberOfEvents(), 0);
}

// ---- The posting state always ends ------------------------------------------------------------

// A memory store whose removals throw once armed, as a store whose write throws would.
class ThrowingBuffer final : public Buffer::IBuffer {
public:
    bool Add(const event::Event& event) override { return inner.Add(event); }
    event::EventSeq GetAll(bool clearImmediately) override {
        return inner.GetAll(clearImmediately);
    }
    bool ShouldFlush() const override { return inner.ShouldFlush(); }
    std::int32_t NumberOfEvents() const override { return inner.NumberOfEvents(); }
    // Only this removal throws. The batch can still be read and sent, so the failure comes after
    // the server has accepted it.
    bool Clear(std::int32_t numberOfEntries) override {
        if (armed) {
            throw std::runtime_error("the buffer file could not be written");
        }
        return inner.Clear(numberOfEntries);
    }
    bool CheckForceFlush() const override { return inner.CheckForceFlush(); }
    bool ClearAll() override { return inner.ClearAll(); }
    std::int64_t RemovedFromFront() const override { return inner.RemovedFromFront(); }

    // Static because the sender owns the buffer it gets from the factory and the test keeps no
    // pointer to it. The flag is shared by all instances and outlives the test, so it has to be
    // set back.
    static inline bool armed = false;

private:
    Buffer::BufferMemory inner{10, 3600, 1000, 100};
};

TEST_F(HttpSenderTest, PostingEndsWhenTheBufferThrowsAfterASuccessfulPost) {
    makeBuffer = [] { return std::make_unique<ThrowingBuffer>(); };
    auto& sending = MakeSender();
    ThrowingBuffer::armed = true;
    PostEvents(0, 10);
    Step();
    // Disarmed before the checks, so that a failed assertion cannot leave the flag set, and so
    // that the next removal can work.
    ThrowingBuffer::armed = false;
    EXPECT_FALSE(sending.IsPostingBufferEvents());
    EXPECT_TRUE(
        LogSink().Contains(engine::LogLevel::Error, "the buffer file could not be written"));

    // The next due post goes out, with everything still held.
    PostEvents(10, 1);
    // The ten events were accepted once but could not be removed, so the second request carries
    // them again together with e10. Repeating a batch is the price for not losing it.
    ASSERT_EQ(http.Posts().size(), 2U);
    EXPECT_EQ(PostedNames(1), Sequence(0, 11));
}

TEST_F(HttpSenderTest, PostingEndsWhenTheRoutineStopsWithItsComponent) {
    auto& sending = MakeSender();
    http.Hold();
    PostEvents(0, 10);
    ASSERT_TRUE(sending.IsPostingBufferEvents());

    // Disabling the component stops its routines at once. The posting state has to end with them
    // and without another frame, or each later post would be skipped as if a batch were still in
    // flight.
    runner.SetEnabled(false);
    EXPECT_FALSE(sending.IsPostingBufferEvents());
    EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), 10);

    runner.SetEnabled(true);
    PostEvents(10, 1);
    // The fake is still holding the first request, so a second one shows that the sender no longer
    // waits for it. Its batch was never confirmed, so all ten events were still there to make the
    // post due.
    EXPECT_EQ(http.Posts().size(), 2U);
    EXPECT_TRUE(sending.IsPostingBufferEvents());
}

// ---- Dry runs inside the editor ---------------------------------------------------------------

TEST_F(HttpSenderTest, InsideTheEditorABatchIsADryRun) {
    struct Row {
        const char* name;
        bool online;
        bool trackingEnabledInEditor;
        std::size_t posts;
        int heldAfter;
    };
    const Row rows[] = {
        {"online", true, false, 0, 0},
        {"offline", false, false, 0, 10},
        {"tracking enabled in the editor", true, true, 1, 0},
    };
    insideEditor = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        http.ClearPosts();
        debug.clear();
        online = row.online;
        config.trackingEnabledInEditor = row.trackingEnabledInEditor;
        auto& sending = MakeSender();
        PostEvents(0, 10);
        EXPECT_EQ(http.Posts().size(), row.posts);
        // Looks only at the start of the line, because the payload follows it.
        const bool dryRun = std::any_of(debug.begin(), debug.end(), [](const std::string& line) {
            return line.starts_with("NOT posting to the server in kiln editor! \nPayload: ");
        });
        EXPECT_EQ(dryRun, row.posts == 0);

        // A dry run stays in flight for this simulated time, so the state and the buffer are
        // checked only after it. Online it ends like an accepted post and empties the buffer;
        // offline it ends like a failed one and keeps all ten events.
        StepSeconds(HttpSender::simulateWwwCallDuration);
        EXPECT_FALSE(sending.IsPostingBufferEvents());
        EXPECT_EQ(sending.EventBuffer()->NumberOfEvents(), row.heldAfter);
    }
}

}  // namespace
}  // namespace Nox::Data::testing
