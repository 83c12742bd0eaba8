// The statistics facade: text normalisation, level views, custom values by kind, TrackState,
// and calls without a manager.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/data/DataClient.h"
#include "game/data/StatisticsManager.h"
#include "game/data/TrackState.h"
#include "tests/game/data/client/ClientTestSupport.h"

namespace Nox::Data::testing {
namespace {

using Pim::StatisticsManager;

// Letters are lower-cased, a space becomes a hyphen, accented letters become their base letter and
// ligatures two letters; digits and hyphens stay and the rest is dropped. "Ab Cåäö!" thus gives
// "ab-caao".
TEST(StatisticsNormalizeText, KeepsPlainLowerCaseAsciiWords) {
    struct Row {
        const char* name;
        std::optional<std::string_view> text;
        const char* normalized;
    };
    // A space counts even when everything around it is dropped, hence "-" for the second row and
    // "-42" for the Cyrillic one. The literal with raw bytes is split because b is a hex digit and
    // would otherwise be read as part of the \xff escape; its last byte opens a two-byte sequence
    // that never ends.
    const Row rows[] = {
        {"capitals, space, ring, diaeresis, exclamation", "Ab Cåäö!", "ab-caao"},
        {"a space among removed characters", "!?., ;:", "-"},
        {"nothing kept at all", "!?.,;:", ""},
        {"slashed o and sharp s are removed", "Søren Straße", "sren-strae"},
        {"ligatures and n with tilde", "Æsop Œuvre Niño", "aesop-oeuvre-nino"},
        {"every accented class, upper case", "ÀÁÂÃÄÅ ÒÓÔÕÖ Ç ÈÉÊË ÌÍÎÏ ÝŸ ÙÚÛÜ",
         "aaaaaa-ooooo-c-eeee-iiii-yy-uuuu"},
        {"every accented class, lower case", "àáâãäå òóôõö ç èéêë ìíîï ýÿ ùúûü",
         "aaaaaa-ooooo-c-eeee-iiii-yy-uuuu"},
        {"digits and hyphens stay", "Level-12 B", "level-12-b"},
        {"other scripts vanish", "Робот 42", "-42"},
        {"bytes that are not UTF-8 vanish",
         "a\xff"
         "b\xc3",
         "ab"},
        {"empty text", "", ""},
        {"missing text", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StatisticsManager::NormalizeText(row.text), row.normalized);
    }
}

class StatisticsManagerTest : public DataClientFixture {
protected:
    // Tests that use only the static calls ignore the returned reference: a manager registers
    // itself when it is added, and the static calls find it from there.
    StatisticsManager& MakeManager() {
        return engine::GameObject::Create("Statistics").AddComponent<StatisticsManager>();
    }
};

TEST_F(StatisticsManagerTest, TrackLevelNamesTheView) {
    // Without a buffer each event is a request of its own, so the index of a post is also the
    // index of the event.
    MakeClient(Unbuffered());
    MakeManager();
    StatisticsManager::TrackLevel(3);
    // Zero is a level like any other and must not be taken for a missing one.
    StatisticsManager::TrackLevel(0);
    StatisticsManager::TrackLevel(std::string_view("workshop"));
    const char* const viewIds[] = {"level-3", "level-0", "workshop"};
    ASSERT_EQ(http.Posts().size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(viewIds[i]);
        const auto view = PostedEvent(i);
        EXPECT_EQ(view.name(), "scene-view");
        EXPECT_EQ(view.type(), "view");
        EXPECT_EQ(view.product().viewid(), viewIds[i]);
        EXPECT_EQ(view.product().viewtype(), "scene");
    }
}

TEST_F(StatisticsManagerTest, CustomValuesArriveByKind) {
    MakeClient(Unbuffered());
    auto& manager = MakeManager();
    // Eight values go in and four come out. The bool, the 64-bit integer and the second "count"
    // are each reported as an error, while the empty value is left out without a word.
    const StatisticsManager::ContextParameters values = {
        {"count", std::int32_t{5}},
        {"label", std::string("Big Box!")},
        {"ratio", 0.25F},
        {"weight", 2.5},
        {"flag", true},
        {"missing", std::monostate{}},
        {"total", std::int64_t{7}},
        {"count", std::int32_t{6}},
    };
    manager.TrackCustomEvent("Picked Up", &values);

    ASSERT_EQ(http.Posts().size(), 1U);
    const auto custom = PostedEvent(0);
    // The name of the event is sent as given; only text values are normalised, so "Big Box!"
    // arrives as "big-box".
    EXPECT_EQ(custom.name(), "Picked Up");
    ASSERT_EQ(custom.eventvalues_size(), 4);
    EXPECT_EQ(custom.eventvalues(0).key(), "count");
    EXPECT_EQ(custom.eventvalues(0).numericvalue(), 5.0);
    EXPECT_EQ(custom.eventvalues(1).key(), "label");
    EXPECT_EQ(custom.eventvalues(1).stringvalue(), "big-box");
    // 0.25 and 2.5 have exact binary forms, so they can be compared for equality even after the
    // float has been widened.
    EXPECT_EQ(custom.eventvalues(2).numericvalue(), 0.25);
    EXPECT_EQ(custom.eventvalues(3).numericvalue(), 2.5);

    const auto errors = ErrorMessages();
    ASSERT_EQ(errors.size(), 3U);
    EXPECT_NE(errors[0].find("Trying to log custom value to a Custom tracking event but the type "
                             "is unknown, key: flag, value: true"),
              std::string::npos);
    EXPECT_NE(errors[1].find("key: total, value: 7"), std::string::npos);
    // The repeated key is refused rather than overwritten: the value checked above is the first
    // one, 5, and not 6.
    EXPECT_NE(errors[2].find("count"), std::string::npos);
}

TEST_F(StatisticsManagerTest, TrackStateReportsACustomEvent) {
    MakeClient(Unbuffered());
    MakeManager();
    auto& state = engine::GameObject::Create("Door").AddComponent<Pim::Utils::TrackState>();
    state.Track("door-opened");
    ASSERT_EQ(http.Posts().size(), 1U);
    EXPECT_EQ(PostedEvent(0).name(), "door-opened");
    EXPECT_EQ(PostedEvent(0).type(), "custom");
    EXPECT_EQ(PostedEvent(0).eventvalues_size(), 0);
}

TEST_F(StatisticsManagerTest, WithoutAManagerNothingHappensAndNothingIsSaid) {
    MakeClient(Unbuffered());
    // Cleared after the client is made, so that whatever its start-up logs does not count against
    // the silence expected below.
    LogSink().Clear();
    StatisticsManager::TrackEvent("tapped");
    StatisticsManager::TrackLevel(1);
    engine::GameObject::Create("Door").AddComponent<Pim::Utils::TrackState>().Track("won");
    EXPECT_TRUE(http.Posts().empty());
    EXPECT_TRUE(LogSink().Entries().empty());
}

TEST_F(StatisticsManagerTest, SecondManagerDestroysItsOwnObject) {
    auto& first = MakeManager();
    auto& second = MakeManager();
    // Taken while the second object still exists. The reference turns false once the object is
    // destroyed, whereas `second` must not be used after the step below.
    const engine::Ref<engine::GameObject> secondObject(second.GetGameObject());
    EXPECT_TRUE(LogSink().Contains(
        engine::LogLevel::Warning,
        "[StatisticsManager] A StatisticsManager already exists, destroying this one."));
    // The object is not gone as soon as the duplicate is noticed; the test lets one frame pass
    // before it expects that.
    Step();
    EXPECT_FALSE(secondObject);
    // The first manager stays the one that static calls reach, so the duplicate's end must not
    // clear or replace it.
    EXPECT_EQ(StatisticsManager::Tracker(), &first);
    EXPECT_TRUE(first.GetGameObject().IsPersistent());
}

}  // namespace
}  // namespace Nox::Data::testing
