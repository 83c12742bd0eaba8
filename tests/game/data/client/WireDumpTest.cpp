// One event of each kind, filled by the tracker from fixed values, against the checked-in dumps
// of tests/game/data/wire/. The dumps were worked out by hand from the wire's field tables, so a
// change of a field number, a type, or of what the tracker puts where fails here, both ways:
// encoding the event, and decoding the dump.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/data/CustomEvent.h"
#include "game/data/EventTracker.h"
#include "game/data/HeartbeatEvent.h"
#include "game/data/VideoEvent.h"
#include "game/data/ViewEvent.h"
#include "tests/game/data/WireDump.h"
#include "tests/game/data/client/ClientTestSupport.h"

namespace Nox::Data::testing {
namespace {

class WireDumpTest : public AnalyticsFixture {
protected:
    WireDumpTest() : runner(engine::GameObject::Create("Client").AddComponent<RoutineRunner>()) {
        auto android = WebPlayer();  // app version "1.2.3"
        android.Platform = "android";
        android.OperatingSystemVersion = "14";
        android.DeviceManufacturer = "Acme";
        android.DeviceModel = "Pad7";
        android.UserAgent = "Dalvik/2.1.0";
        UsePlatform(android);
    }

    // 2026-12-01 00:00:00 UTC and 1,234,567 ticks.
    static Util::UtcTime EventTime() { return START + Util::Ticks{1'234'567}; }

    static Session InSession() {
        Session session;
        session.Count = 3;
        session.MinutesSinceLast = -45;
        session.ViewId = "level-2";
        session.ViewType = "scene";
        session.PreviousViewId = "menu";
        session.PreviousViewType = "scene";
        return session;
    }

    RoutineRunner& runner;
};

TEST_F(WireDumpTest, EachKindOfEventMatchesItsDumpBothWays) {
    struct Row {
        const char* dump;
        std::function<std::unique_ptr<TrackingEvent>()> make;
    };
    const Row rows[] = {
        {"view_event.hex",
         [] { return std::make_unique<ViewEvent>("scene-view", "level-2", "scene", EventTime()); }},
        {"custom_event.hex",
         [] {
             auto custom = std::make_unique<CustomEvent>("robot-built", EventTime());
             custom->AddCustomStringValue("colour", "red");
             custom->AddCustomDoubleValue("parts", 2.5);
             custom->AddCustomDoubleValue("zero", 0.0);
             custom->AddTriggerPositions({"lab", "shelf"});
             custom->AddExperiment(Experiment("p1", "e1", "v1"));
             return custom;
         }},
        {"video_event.hex",
         [] { return std::make_unique<VideoEvent>("intro", "clip-7", EventTime()); }},
        {"heartbeat_event.hex", [] { return std::make_unique<HeartbeatEvent>(EventTime()); }},
    };
    EventTracker tracker(MemoryConfig(), BuildConfig(), runner);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dump);
        const auto filled = tracker.Populate("c1", InSession(), *row.make());
        const auto dump = ReadHexDump(row.dump);
        EXPECT_EQ(Hex(filled.SerializeAsString()), Hex(dump));

        event::Event decoded;
        ASSERT_TRUE(decoded.ParseFromString(dump));
        google::protobuf::util::MessageDifferencer differencer;
        std::string differences;
        differencer.ReportDifferencesToString(&differences);
        EXPECT_TRUE(differencer.Compare(filled, decoded)) << differences;
    }
}

}  // namespace
}  // namespace Nox::Data::testing
