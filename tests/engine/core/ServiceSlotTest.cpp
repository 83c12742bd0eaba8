// Installing process-wide services: nesting, restoring, installs that end out of order, services
// that die while installed, the list an app installs from, and what asking with none installed
// does.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ServiceSlot.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine {
namespace {

// A service class of its own slot, with a stand-in.
class Speaker : public ServiceSlot<Speaker> {
public:
    static constexpr std::string_view SERVICE_NAME = "speaker";
    static Speaker& StandIn() {
        static Speaker quiet("stand-in");
        return quiet;
    }

    explicit Speaker(std::string name) : Name(std::move(name)) {}
    virtual ~Speaker() = default;
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    const std::string Name;
};

// A class of the speaker's kind: installed, it is the speaker.
class LoudSpeaker final : public Speaker {
public:
    LoudSpeaker() : Speaker("loud") {}
};

// A value that is not a class of ours, under a tag whose stand-in is its ordinary default.
struct Greeting : ServiceSlot<const std::string, Greeting> {
    static constexpr std::string_view SERVICE_NAME = "greeting";
    static constexpr bool MISSING_IS_ERROR = false;
    static const std::string& StandIn() {
        static const std::string hello = "hello";
        return hello;
    }
};

// A kind that cannot stand in.
class Pager : public ServiceSlot<Pager> {
public:
    static constexpr std::string_view SERVICE_NAME = "pager";
};

std::string CurrentSpeaker() {
    return Speaker::HasCurrent() ? Speaker::Current().Name : "none";
}

// Steps: "+A" installs speaker A, "-A" ends A's install, "xA" destroys speaker A. After each
// step the story records the current speaker's name.
TEST(ServiceSlot, InstallsNestRestoreAndEndInAnyOrder) {
    struct Row {
        const char* name;
        std::vector<std::string> steps;
        std::vector<std::string> story;
    };
    const Row rows[] = {
        {"nested installs restore the one before",
         {"+A", "+B", "-B", "-A"},
         {"A", "B", "A", "none"}},
        {"an install ended under a later one leaves the later one current",
         {"+A", "+B", "-A", "-B"},
         {"A", "B", "B", "none"}},
        {"the middle one of three ends first",
         {"+A", "+B", "+C", "-B", "-C", "-A"},
         {"A", "B", "C", "C", "A", "none"}},
        {"a service destroyed while installed stops being current at once",
         {"+A", "+B", "xB", "-B", "-A"},
         {"A", "B", "A", "A", "none"}},
        {"a destroyed service under a later one is never current again",
         {"+A", "+B", "xA", "-B", "-A"},
         {"A", "B", "B", "none", "none"}},
        {"one service installed twice", {"+A", "+A", "-A", "-A"}, {"A", "A", "A", "none"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::map<char, std::unique_ptr<Speaker>> speakers;
        for (const char name : std::string("ABC")) {
            speakers[name] = std::make_unique<Speaker>(std::string(1, name));
        }
        // Each speaker's installs, the newest last.
        std::map<char, std::vector<std::unique_ptr<ServiceInstall<Speaker>>>> installs;
        std::vector<std::string> story;
        for (const std::string& step : row.steps) {
            const char name = step[1];
            if (step[0] == '+') {
                installs[name].push_back(
                    std::make_unique<ServiceInstall<Speaker>>(*speakers[name]));
            } else if (step[0] == '-') {
                installs[name].pop_back();
            } else {
                speakers[name].reset();
            }
            story.push_back(CurrentSpeaker());
        }
        EXPECT_EQ(story, row.story);
        installs.clear();
        EXPECT_FALSE(Speaker::HasCurrent());
    }
}

TEST(ServiceSlot, AnInstallOfADerivedClassFillsItsKindsSlot) {
    LoudSpeaker loud;
    const ServiceInstall installed(loud);
    EXPECT_EQ(&Speaker::Current(), &loud);
}

TEST(ServiceSlot, AListUndoesItsInstallsLastFirstAndRestoresWhatCameBefore) {
    Speaker outside("outside");
    const ServiceInstall before(outside);
    const std::string welcome = "welcome";
    {
        Speaker first("first");
        Speaker second("second");
        ServiceInstallList list;
        list.Add(first).Add<Greeting>(welcome).Add(second);
        EXPECT_EQ(CurrentSpeaker(), "second");
        EXPECT_EQ(Greeting::Current(), "welcome");
    }
    EXPECT_EQ(CurrentSpeaker(), "outside");
    EXPECT_FALSE(Greeting::HasCurrent());
}

TEST(ServiceSlot, AKindWhoseStandInIsItsDefaultGivesItSilentlyInEveryBuild) {
    ASSERT_FALSE(Greeting::HasCurrent());
    EXPECT_EQ(Greeting::Current(), "hello");
    const std::string hi = "hi";
    {
        const ServiceInstall<Greeting> installed(hi);
        EXPECT_EQ(&Greeting::Current(), &hi);
    }
    EXPECT_EQ(Greeting::Current(), "hello");
}

class MissingService : public testing::EngineFixture {};

// A programming error: an assertion where assertions are compiled in; elsewhere one error until
// a service is installed again, and the stand-in, which is never made current.
TEST_F(MissingService, AssertsOrLogsOnceAndAnswersWithTheStandIn) {
    ASSERT_FALSE(Speaker::HasCurrent());
    EXPECT_DEBUG_DEATH(
        {
            EXPECT_EQ(&Speaker::Current(), &Speaker::StandIn());
            EXPECT_EQ(&Speaker::Current(), &Speaker::StandIn());
            EXPECT_FALSE(Speaker::HasCurrent());
            EXPECT_EQ(LogSink().Messages(LogLevel::Error),
                      std::vector<std::string>{"No speaker is installed; a stand-in that does "
                                               "nothing harmful answers instead"});
            {
                Speaker installedOnce("A");
                const ServiceInstall installed(installedOnce);
            }
            Speaker::Current();
            EXPECT_EQ(ErrorCount(), 2U) << "the error comes again after an install";
        },
        "no service installed");
}

TEST(MissingServiceDeathTest, AKindWithoutAStandInEndsTheProcessAfterSayingWhy) {
    ASSERT_FALSE(Pager::HasCurrent());
    EXPECT_DEATH(Pager::Current(), "No pager is installed");
}

}  // namespace
}  // namespace engine
