// The data client: start-up and its errors, the client id, sessions and views on the wire,
// heartbeats, the event kinds' fields, failures of one event, the background and quit flushes
// and the endpoint override.

#include <chrono>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/data/CustomEvent.h"
#include "game/data/DataClient.h"
#include "game/data/HeartbeatEvent.h"
#include "game/data/VideoEvent.h"
#include "game/data/ViewEvent.h"
#include "game/data/util/PersistentStore.h"
#include "game/data/util/TimestampUtil.h"
#include "tests/game/data/client/ClientTestSupport.h"

namespace Nox::Data::testing {
namespace {

using std::chrono::minutes;

const char* const NOT_SET =
    "[DataClient] DataClientConfig not set, or it failed validation (tracking will be disabled)";
const char* const NO_BUILD_CONFIG =
    "[DataClient] Unable to find Sdk build config file (tracking will be disabled) : "
    "SdkBuildConfig";
const char* const NO_NAME = "[DataClientConfig] Validation failed, Product Name must be set";
const char* const NO_FAMILY = "[DataClientConfig] Validation failed, Product Family must be set";

using DataClientTest = DataClientFixture;

ViewEvent View(const std::string& viewId) {
    return ViewEvent("scene-view", viewId, "scene");
}

// Goes through the tracker, so it suits only a client that has started up successfully.
std::size_t HeldEvents(DataClient& client) {
    return static_cast<std::size_t>(client.Tracker()->Sender().EventBuffer()->NumberOfEvents());
}

// The errors of a row decide all its expectations: a row without any must leave an initialised
// client that posts, and a row with some must leave one that drops events silently. The order of
// the errors matters, since the lists are compared element by element; a missing family is
// reported first by the validation and then by the client.
TEST_F(DataClientTest, StartUpReportsWhatIsMissingAndLaterCallsAreSilent) {
    DataClientConfig familyMissing = Unbuffered();
    familyMissing.productFamily.clear();
    struct Row {
        const char* name;
        std::optional<DataClientConfig> config;
        const char* configAsset;
        bool buildConfigPresent;
        std::vector<std::string> errors;
    };
    const std::vector<Row> rows = {
        {"valid, given in code", Unbuffered(), "", true, {}},
        {"valid, from the content", std::nullopt, "DataClientConfig", true, {}},
        {"no configuration", std::nullopt, "", true, {NOT_SET}},
        {"configuration asset not in the content", std::nullopt, "Elsewhere", true, {NOT_SET}},
        {"family missing", familyMissing, "", true, {NO_FAMILY, NOT_SET}},
        {"name and family missing", DataClientConfig{}, "", true, {NO_NAME, NO_FAMILY, NOT_SET}},
        {"build config missing", Unbuffered(), "", false, {NO_BUILD_CONFIG}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        http.ClearPosts();
        // Written anew for each row, because the content folder is shared by the whole test. Only
        // the last row removes the asset.
        WriteAsset("SdkBuildConfig", row.buildConfigPresent
                                         ? R"({"dataEndpoint": "http://127.0.0.1:9/events"})"
                                         : "");
        auto& client = MakeClient(row.config, row.configAsset);
        EXPECT_EQ(ErrorMessages(), row.errors);
        EXPECT_EQ(DataClient::ClientInitialized(), row.errors.empty());

        // Drops the start-up errors, so the check after the tracking calls sees only what those
        // calls log.
        LogSink().Clear();
        DataClient::TrackView(View("menu"));
        DataClient::TrackHeartbeat();
        // One post, not two: the view goes out at once without a buffer, while the heartbeat
        // follows it with no idle time and is not sent.
        EXPECT_EQ(http.Posts().size(), row.errors.empty() ? 1U : 0U);
        EXPECT_TRUE(ErrorMessages().empty());
        // The client must be gone before the next row, which would otherwise make a second client
        // that is removed in favour of this one.
        engine::DestroyImmediate(client.GetGameObject());
    }
}

// Here each call logs its own error, unlike calls on a client that exists but failed to start,
// which stay silent.
TEST_F(DataClientTest, TrackingBeforeAnyClientExistsIsReported) {
    DataClient::TrackView(View("menu"));
    DataClient::TrackCustom(CustomEvent("tapped"));
    EXPECT_EQ(ErrorMessages(), (std::vector<std::string>{"DataClient.Instance not created yet!",
                                                         "DataClient.Instance not created yet!"}));
}

TEST_F(DataClientTest, ClientIdIsAVersionFourUuidKeptAcrossRestarts) {
    auto& first = MakeClient(Unbuffered());
    DataClient::TrackView(View("menu"));
    const auto opening = PostedEvent(0);
    const std::string id = opening.client().id();
    // The fixed 4 opens the third group and is the version of a random UUID. The fourth group must
    // begin with 8, 9, a or b, which marks the standard variant.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    EXPECT_EQ(preferences->GetString(PersistentStore::CLIENT_ID), id);
    EXPECT_EQ(opening.client().sessioncount(), 1);
    EXPECT_EQ(opening.client().minutessincelastsession(), 0);

    engine::DestroyImmediate(first.GetGameObject());
    // The preference store outlives the first client, so the second one finds the stored id. Ten
    // minutes is short enough to continue the same session, and the session count stays 1.
    utcClock.Advance(minutes(10));
    MakeClient(Unbuffered());
    DataClient::TrackView(View("workshop"));
    // Index 1, because the fake client keeps the posts of both clients in one list.
    const auto later = PostedEvent(1);
    EXPECT_EQ(later.client().id(), id);
    EXPECT_EQ(later.client().sessioncount(), 1);
}

TEST_F(DataClientTest, EachEventCarriesTheViewHistoryAfterItsOwnView) {
    MakeClient(Unbuffered());
    DataClient::TrackView(View("a"));
    // Same view id with another type. This does not count as a change of view: the type stays
    // "scene" and "a" does not become its own previous view. Only the step to "b" moves "a" into
    // the previous fields, and the custom event after it leaves the history as it is.
    DataClient::TrackView(ViewEvent("scene-view", "a", "other"));
    DataClient::TrackView(View("b"));
    DataClient::TrackCustom(CustomEvent("tapped"));
    struct Expected {
        const char* viewId;
        const char* viewType;
        const char* previousViewId;
        const char* previousViewType;
    };
    const Expected expected[] = {
        {"a", "scene", "", ""},
        {"a", "scene", "", ""},
        {"b", "scene", "a", "scene"},
        {"b", "scene", "a", "scene"},
    };
    // An assertion rather than an expectation, since the loop below reads four posts by index.
    ASSERT_EQ(http.Posts().size(), 4U);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto posted = PostedEvent(i);
        const auto& product = posted.product();
        EXPECT_EQ(product.viewid(), expected[i].viewId);
        EXPECT_EQ(product.viewtype(), expected[i].viewType);
        EXPECT_EQ(product.previousviewid(), expected[i].previousViewId);
        EXPECT_EQ(product.previousviewtype(), expected[i].previousViewType);
    }
}

// The buffer is due at ten events, so a single view stays in it. At 19 idle minutes the heartbeat
// is neither posted nor buffered, which leaves one held event. At 21 minutes it joins the view and
// both leave in one post, oldest first.
TEST_F(DataClientTest, HeartbeatGoesOutWithTheBufferOnlyAfterTwentyIdleMinutes) {
    struct Row {
        const char* name;
        int idleMinutes;
        std::vector<std::string> posted;  // names in the one post, empty: no post
    };
    const Row rows[] = {
        {"19 minutes", 19, {}},
        {"21 minutes", 21, {"scene-view", "heartbeat"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both the stored preferences and the clock carry over from the row before, whose idle
        // time would otherwise count in this one.
        preferences->DeleteAll();
        http.ClearPosts();
        utcClock.Set(START);
        auto& client = MakeClient(Buffered());
        DataClient::TrackView(View("menu"));
        utcClock.Advance(minutes(row.idleMinutes));
        DataClient::TrackHeartbeat();

        if (row.posted.empty()) {
            EXPECT_TRUE(http.Posts().empty());
            EXPECT_EQ(HeldEvents(client), 1U);
        } else {
            ASSERT_EQ(http.Posts().size(), 1U);
            EXPECT_EQ(Names(DecodeBody(http.Posts()[0].Body)), row.posted);
            // The fake client is polled once per frame, so a step is needed before the buffer is
            // expected to be empty.
            Step();
            EXPECT_EQ(HeldEvents(client), 0U);
        }
        engine::DestroyImmediate(client.GetGameObject());
    }
}

TEST_F(DataClientTest, WireEventIsFilledFromProductDeviceAndEvent) {
    // Without buffering each tracked event becomes its own post, so posts 0, 1 and 2 are the
    // custom event, the video and the view in the order of the calls.
    MakeClient(Unbuffered());
    CustomEvent custom("picked");
    custom.AddCustomStringValue("a", "x");
    custom.AddCustomDoubleValue("b", 2.5);
    custom.AddTriggerPositions({"workshop", "shelf"});
    custom.AddExperiment(Experiment("project", "colours", "blue"));
    DataClient::TrackCustom(custom);
    DataClient::TrackVideo(VideoEvent("watched", "intro"));
    DataClient::TrackView(View("menu"));
    ASSERT_EQ(http.Posts().size(), 3U);

    const auto picked = PostedEvent(0);
    EXPECT_EQ(picked.name(), "picked");
    EXPECT_EQ(picked.type(), "custom");
    // Generated protobuf messages have no equality operator, so the two timestamps are compared by
    // their serialised bytes.
    EXPECT_EQ(picked.time().SerializeAsString(),
              Util::TimestampUtil::ToTimestamp(START).SerializeAsString());
    // Values arrive in the order they were added, text in the string field and numbers in the
    // numeric one.
    ASSERT_EQ(picked.eventvalues_size(), 2);
    EXPECT_EQ(picked.eventvalues(0).key(), "a");
    EXPECT_EQ(picked.eventvalues(0).stringvalue(), "x");
    EXPECT_EQ(picked.eventvalues(1).key(), "b");
    EXPECT_EQ(picked.eventvalues(1).numericvalue(), 2.5);
    ASSERT_EQ(picked.product().triggerposition_size(), 2);
    // Positions are numbered from 1 on the wire, so "workshop" is 1 and "shelf" is 2.
    EXPECT_EQ(picked.product().triggerposition(0).index(), 1);
    EXPECT_EQ(picked.product().triggerposition(0).name(), "workshop");
    EXPECT_EQ(picked.product().triggerposition(1).index(), 2);
    ASSERT_EQ(picked.client().experiments_size(), 1);
    EXPECT_EQ(picked.client().experiments(0).projectid(), "project");
    EXPECT_EQ(picked.client().experiments(0).experimentid(), "colours");
    EXPECT_EQ(picked.client().experiments(0).variantid(), "blue");

    const auto& product = picked.product();
    EXPECT_EQ(product.name(), "pim");
    EXPECT_EQ(product.family(), "pim-family");
    EXPECT_EQ(product.version(), "1.2.3");
    EXPECT_EQ(product.platform(), "web");
    EXPECT_EQ(product.sdkname(), "data-kiln-sdk");
    EXPECT_EQ(product.sdkversion(), "0.0.4");
    const auto& device = picked.client().device();
    EXPECT_EQ(device.os().name(), "Linux");
    EXPECT_EQ(device.os().version(), "6.1");
    EXPECT_EQ(device.software().type(), "nox-application");

    const auto video = PostedEvent(1);
    EXPECT_EQ(video.content().id(), "intro");
    EXPECT_EQ(video.content().type(), "video");
    const auto view = PostedEvent(2);
    // A view has no content of its own, yet the field is present with a size of 0 bytes. Presence
    // and size are checked apart, because an absent field would also read as an empty message.
    EXPECT_TRUE(view.has_content());
    EXPECT_EQ(view.content().ByteSizeLong(), 0U);
}

TEST_F(DataClientTest, DuplicateCustomKeyThrowsAndKeepsTheFirstValue) {
    CustomEvent custom("picked");
    custom.AddCustomStringValue("colour", "red");
    // Keys are shared between the value types: a number under the key of a text is refused just
    // like a second text. The refused calls leave the list with its one entry, "red".
    EXPECT_THROW(custom.AddCustomDoubleValue("colour", 1.0), std::invalid_argument);
    EXPECT_THROW(custom.AddCustomStringValue("colour", "blue"), std::invalid_argument);
    ASSERT_EQ(custom.GetCustomValues().size(), 1U);
    EXPECT_EQ(std::get<std::string>(custom.GetCustomValues()[0].Value), "red");
}

TEST_F(DataClientTest, FailureOfOneEventIsReportedAndTheClientStaysUsable) {
    MakeClient(Unbuffered());
    auto unsupported = WebPlayer();
    // The platform is swapped after the client has started, so the failure arises while the event
    // is being filled and not at start-up. It shows that the platform is looked up again for each
    // event.
    unsupported.Platform = "plan9";
    UsePlatform(unsupported);
    DataClient::TrackView(View("menu"));
    // Two messages for one failure: first the event's type, then the reason.
    EXPECT_EQ(ErrorMessages(),
              (std::vector<std::string>{"Failed to track event: Nox.Data.ViewEvent",
                                        "Unsupported runtime platform: plan9"}));
    EXPECT_TRUE(http.Posts().empty());

    UsePlatform(WebPlayer());
    DataClient::TrackView(View("menu"));
    // Exactly one post, so the event that failed earlier is not kept and sent along with the next.
    EXPECT_EQ(http.Posts().size(), 1U);
}

TEST_F(DataClientTest, SecondClientIsRemovedAndTheFirstKeepsItsBuffer) {
    auto& first = MakeClient(Buffered());
    DataClient::TrackView(View("menu"));
    auto& second = MakeClient(Buffered());
    // A Ref turns false once its object is destroyed. The plain reference `second` must not be
    // used after the step below.
    const engine::Ref<engine::GameObject> secondObject(second.GetGameObject());
    Step();
    EXPECT_FALSE(secondObject);
    // The first client stays the instance, and its buffered view shows that the attempt to make
    // another did not reset or flush it.
    EXPECT_EQ(DataClient::Instance(), &first);
    EXPECT_TRUE(first.GetGameObject().IsPersistent());
    EXPECT_EQ(HeldEvents(first), 1U);
    EXPECT_TRUE(ErrorMessages().empty());
}

TEST_F(DataClientTest, BackgroundAndQuitPostTheWholeBuffer) {
    struct Row {
        const char* name;
        bool quit;
    };
    const Row rows[] = {{"background", false}, {"quit", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        http.ClearPosts();
        auto& client = MakeClient(Buffered());
        DataClient::TrackView(View("a"));
        DataClient::TrackView(View("b"));
        DataClient::TrackView(View("c"));
        // Three events are below the ten at which the buffer is due, so a post seen later can only
        // come from the pause or the quit.
        ASSERT_TRUE(http.Posts().empty());

        if (row.quit) {
            GetEngine().NotifyQuit();
            // The quit path gets no further frame, so the pending post has to be finished by this
            // call. The background path below takes an ordinary step instead.
            EXPECT_TRUE(DataClient::FinishPendingPosts(2.0));
        } else {
            GetEngine().NotifyPause(true);
            Step();
        }
        ASSERT_EQ(http.Posts().size(), 1U);
        // All three views travel in a single body, not in one post each.
        EXPECT_EQ(DecodeBody(http.Posts()[0].Body).events_size(), 3);
        EXPECT_EQ(HeldEvents(client), 0U);
        engine::DestroyImmediate(client.GetGameObject());
    }
}

TEST_F(DataClientTest, EndpointOverrideTakesThePlaceOfTheAssets) {
    struct Row {
        const char* name;
        std::optional<std::string> endpointOverride;
        std::vector<std::string> urls;
    };
    const Row rows[] = {
        {"no override", std::nullopt, {"http://127.0.0.1:9/events"}},
        {"override", "http://127.0.0.1:7/events", {"http://127.0.0.1:7/events"}},
        {"empty override: no collector", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        http.ClearPosts();
        // Lives for one pass of the loop, so the override is withdrawn before the next row. With
        // std::nullopt nothing is installed and the address comes from the SdkBuildConfig asset.
        std::optional<engine::ServiceInstall<DataEndpointOverride>> installed;
        if (row.endpointOverride) {
            installed.emplace(*row.endpointOverride);
        }
        auto& client = MakeClient(Unbuffered());
        DataClient::TrackView(View("menu"));
        // The addresses are gathered as a list, so the comparison checks the number of posts as
        // well as where they went.
        std::vector<std::string> urls;
        for (const auto& post : http.Posts()) {
            urls.push_back(post.Url);
        }
        EXPECT_EQ(urls, row.urls);
        engine::DestroyImmediate(client.GetGameObject());
    }
}

// The offset is added to the UTC time before the text is made, so the date can change with it:
// 23:59:59 on 31 December plus two hours is 1:59:59 on 1 January 2027, and 2:30 on 1 March minus
// five hours is 21:30:0 on 28 February. Month and day keep two digits, while hours, minutes and
// seconds do not, as in 9:5:7.
TEST(SdkBuildConfigVersion, IncrementWritesTheLocalDateAndTimeWithoutLeadingZeros) {
    using namespace std::chrono;
    struct Row {
        const char* name;
        sys_seconds utc;
        hours utcOffset;
        const char* version;
    };
    const Row rows[] = {
        {"single digits", sys_days{2026y / December / 1} + 8h + 5min + 7s, 1h, "2026-12-01 9:5:7"},
        {"past local midnight", sys_days{2026y / December / 31} + 23h + 59min + 59s, 2h,
         "2027-01-01 1:59:59"},
        {"west of Greenwich", sys_days{2026y / March / 1} + 2h + 30min, -5h, "2026-02-28 21:30:0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SdkBuildConfig build;
        build.IncrementSdkVersion(engine::platform::LocalTime{row.utc, row.utcOffset});
        EXPECT_EQ(build.GetSdkVersion(), row.version);
    }
}

}  // namespace
}  // namespace Nox::Data::testing
