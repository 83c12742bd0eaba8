// The collector in this process, posted to over loopback as the game posts to it.

#include <httplib.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "game/data/event.pb.h"
#include "tools/collector/Collector.h"

namespace pim::tools {
namespace {

// The newline that ends the last line adds no empty entry: "a\nb\n" gives two lines and empty text
// gives none, so the size of the result equals the number of events written.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Gives the same two events on each call, so a test can compare what was written with a fresh
// copy. The first fills nested messages; calling mutable_content() alone makes an empty one that
// still shows up in the JSON as "content":{}. The second sets few fields, which shows that unset
// ones are left out. The batch's own sent time belongs to neither event and so appears in no line.
event::EventSeq TwoEvents() {
    event::EventSeq batch;
    event::Event& view = *batch.add_events();
    view.set_name("scene-view");
    view.set_type("view");
    view.mutable_content();
    view.mutable_product()->set_viewid("level-1");
    view.mutable_client()->set_minutessincelastsession(42);
    view.mutable_time()->set_seconds(1733011200);
    view.mutable_time()->set_nanos(500000000);
    event::Event& custom = *batch.add_events();
    custom.set_name("jetpack");
    event::EventValue& value = *custom.add_eventvalues();
    value.set_key("fuel");
    value.set_numericvalue(0.5);
    batch.mutable_timesent()->set_seconds(1733011201);
    return batch;
}

// The two headers the game sends, and the body.
struct Post {
    // The defaults pass the checks, so a test changes just the one field whose effect it wants to
    // see.
    std::string contentType = "application/octet-stream";
    std::string modelVersion = "0.2.2-r7";
    std::string body = TwoEvents().SerializeAsString();
};

class CollectorTest : public ::testing::Test {
protected:
    // The default settings ask for port 0, so the system picks a free port and tests running side
    // by side do not collide.
    void StartCollector(CollectorSettings settings = {}) {
        collector = std::make_unique<Collector>(settings, lines);
        std::string error;
        ASSERT_TRUE(collector->Start(error)) << error;
    }

    httplib::Result Send(const Post& post) {
        // A new client for each post means a connection dropped in one step is not reused in the
        // next. The port is known only after StartCollector.
        httplib::Client client("127.0.0.1", collector->Port());
        client.set_read_timeout(10);
        httplib::Headers headers;
        // An empty version stands for leaving the header out altogether, not for sending it with
        // an empty value.
        if (!post.modelVersion.empty()) {
            headers.emplace("X-Model-Version", post.modelVersion);
        }
        return client.Post("/events", headers, post.body, post.contentType);
    }

    // Stopping first makes everything the collector wrote visible to this thread.
    std::vector<std::string> WrittenLines() {
        collector->Stop();
        return LinesOf(lines.str());
    }

    // Declared before the collector, which keeps a reference to it: members are destroyed in
    // reverse order, so the collector stops before its stream goes away.
    std::ostringstream lines;
    std::unique_ptr<Collector> collector;
};

TEST_F(CollectorTest, WritesEachEventOfABatchAsOneJsonLine) {
    StartCollector();
    const httplib::Result answer = Send(Post{});
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "{\"accepted\":2}\n");

    const std::vector<std::string> written = WrittenLines();
    ASSERT_EQ(written.size(), 2U);
    // The protocol-buffer JSON mapping writes 64-bit integers as strings, hence "1733011200" and
    // "42" in quotes, while the 32-bit nanos is a bare number.
    EXPECT_EQ(written[0],
              "{\"name\":\"scene-view\",\"type\":\"view\",\"content\":{},"
              "\"time\":{\"seconds\":\"1733011200\",\"nanos\":500000000},"
              "\"client\":{\"minutesSinceLastSession\":\"42\"},"
              "\"product\":{\"viewId\":\"level-1\"}}");
    EXPECT_EQ(written[1],
              "{\"name\":\"jetpack\",\"eventValues\":[{\"key\":\"fuel\","
              "\"numericValue\":0.5}]}");
    // Parsing the lines back shows that the JSON lost nothing, which the text comparison alone
    // would not prove.
    const event::EventSeq sent = TwoEvents();
    for (int i = 0; i < 2; ++i) {
        event::Event readBack;
        ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(written[i], &readBack).ok());
        EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(readBack, sent.events(i)));
    }
    const CollectorCounts counts = collector->Counts();
    EXPECT_EQ(counts.Requests, 1U);
    EXPECT_EQ(counts.Batches, 1U);
    EXPECT_EQ(counts.Events, 2U);
}

TEST_F(CollectorTest, ChecksBothHeadersAndTheBody) {
    struct Row {
        const char* name;
        Post post;
        int status;
    };
    Post wrongType;
    wrongType.contentType = "application/x-www-form-urlencoded";
    Post noType;
    noType.contentType = "";
    Post noVersion;
    noVersion.modelVersion = "";
    Post otherVersion;
    otherVersion.modelVersion = "0.1.0";
    Post notABatch;
    // Both headers stay good here, so this post gets past the header checks and is refused by the
    // parser.
    notABatch.body = std::string("\xff\xff\xff\xff", 4);
    Post typeWithParameter;
    typeWithParameter.contentType = "Application/Octet-Stream; charset=binary";
    const Row rows[] = {
        {"the game's post", Post{}, 200},
        {"a form instead of bytes", wrongType, 400},
        {"no Content-Type", noType, 400},
        {"no X-Model-Version", noVersion, 400},
        {"another model version", otherVersion, 400},
        {"a body that is not an EventSeq", notABatch, 400},
        {"the media type in other case, with a parameter", typeWithParameter, 200},
    };
    // With no version set, any non-empty one passes and the "another model version" row would be
    // answered 200.
    CollectorSettings settings;
    settings.ModelVersion = "0.2.2-r7";
    StartCollector(settings);
    std::size_t accepted = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const httplib::Result answer = Send(row.post);
        ASSERT_TRUE(answer) << httplib::to_string(answer.error());
        EXPECT_EQ(answer->status, row.status) << answer->body;
        accepted += row.status == 200 ? 1 : 0;
    }
    // Five rows expect 400. The other two are accepted with two events each, so four lines are
    // written.
    EXPECT_EQ(collector->Counts().Rejected, 5U);
    EXPECT_EQ(WrittenLines().size(), 2 * accepted) << "a rejected post writes nothing";
}

TEST_F(CollectorTest, AnswersAsToldAndWritesOnlyWhatItAccepts) {
    StartCollector();
    // Each behaviour below starts from the defaults and replaces the former one whole, so the 500
    // does not carry over into the drop, nor the drop into the delay.
    CollectorBehaviour failing;
    failing.Status = 500;
    collector->SetBehaviour(failing);
    const httplib::Result refused = Send(Post{});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 500);

    CollectorBehaviour dropping;
    dropping.DropConnection = true;
    collector->SetBehaviour(dropping);
    const httplib::Result dropped = Send(Post{});
    EXPECT_FALSE(dropped) << "a dropped connection gives no answer at all";

    CollectorBehaviour slow;
    slow.DelaySeconds = 0.05;
    collector->SetBehaviour(slow);
    const httplib::Result late = Send(Post{});
    ASSERT_TRUE(late);
    EXPECT_EQ(late->status, 200);

    const CollectorCounts counts = collector->Counts();
    // All three posts count as requests, and each then lands in exactly one of Refused, Dropped
    // and Batches.
    EXPECT_EQ(counts.Requests, 3U);
    EXPECT_EQ(counts.Refused, 1U);
    EXPECT_EQ(counts.Dropped, 1U);
    EXPECT_EQ(counts.Batches, 1U);
    EXPECT_EQ(WrittenLines().size(), 2U) << "only the late but accepted batch is written";
}

TEST_F(CollectorTest, StopCutsAHangingAnswerShort) {
    CollectorSettings settings;
    settings.Behaviour.DelaySeconds = 30.0;  // far longer than any run of this test
    StartCollector(settings);
    // Send blocks until the answer comes or the connection ends, so it needs a thread of its own
    // while this one calls Stop.
    std::thread poster([this] { Send(Post{}); });
    // Requests is counted before the delay begins, so once it is 1 the post is being handled.
    // Stopping earlier could find no request at all, and the test would prove nothing.
    while (collector->Counts().Requests == 0) {
        std::this_thread::yield();
    }
    // Must come before the join: the poster is waiting for an answer that is held back for 30
    // seconds, and Stop is what ends that wait.
    collector->Stop();
    poster.join();
    EXPECT_EQ(collector->Counts().Batches, 0U);
    // WrittenLines calls Stop a second time, which finds no thread left to join.
    EXPECT_TRUE(WrittenLines().empty());
}

TEST(CollectorStart, ReportsAPortThatIsTaken) {
    std::ostringstream out;
    Collector first(CollectorSettings{}, out);
    std::string error;
    const auto port = first.Start(error);
    ASSERT_TRUE(port) << error;
    CollectorSettings same;
    // The first collector stays alive to the end of the test, so the port it was given is still
    // taken when the second tries to bind it.
    same.Port = *port;
    Collector second(same, out);
    EXPECT_FALSE(second.Start(error));
    EXPECT_NE(error.find(std::to_string(*port)), std::string::npos) << error;
}

}  // namespace
}  // namespace pim::tools
