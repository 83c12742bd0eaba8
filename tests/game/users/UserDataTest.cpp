// The profile store through the headless engine: the saved layout, loading and saving order,
// ids, names, the thrown errors, the saved notification and the automatic saves, damaged saved
// state, and what a killed process leaves in the preference file.

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/framework/Singletons.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/PrefsBackend.h"
#include "game/users/UserData.h"
#include "game/users/UserJson.h"
#include "game/users/UsersTypes.h"
#include "tests/game/users/RecordingBackend.h"

namespace Pim::Users {
namespace {

using namespace std::string_literals;
using engine::LogLevel;
using engine::platform::PreferenceStore;
using Story = std::vector<std::string>;

// Each test fills a back end with saved text, drives the static UserData calls on it, and compares
// what the calls return, log or leave behind. Install swaps in a dictionary and keeps a plain
// pointer to it, so that the test can read the raw entries while UserData owns them. Tables
// reinstall a back end for each row, which keeps one row's profiles out of the next. Where the
// order of flushes or the preference file matters, the test hands a RecordingBackend or a
// PrefsBackend to UserData itself and checks the story or the store instead of that pointer.
constexpr const char* ID_A = "00000000000000a1";
constexpr const char* ID_B = "00000000000000b2";
constexpr const char* ID_C = "00000000000000c3";

// A profile as an earlier run saved it.
std::string Entry(const std::string& id, const std::string& name) {
    // Members left alone here keep the record's defaults, so two calls with equal arguments give
    // equal text. That lets a test call Entry again to check that a stored entry is unchanged to
    // the byte.
    User user;
    user.Id = id;
    user.Name = name;
    return UserJson::Write(user);
}

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Capitals do not pass: "00000000000000a1" is an id in this sense, "00000000000000A1" is not.
// Generated ids are checked with this, while listed ids may be spelled otherwise.
bool IsId(const std::string& id) {
    return id.size() == 16 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A dictionary that tells the story of its flushes.
std::unique_ptr<IUserDataBackend> StoryBackend(DictionaryBackend::Map entries, Story& story) {
    // The listener ignores the map it is given, since the story is about how often and when a
    // flush happens, not about what it holds.
    return std::make_unique<testing::RecordingBackend>(
        std::move(entries), [&story](const DictionaryBackend::Map&) { story.push_back("flush"); });
}

// Starts each test on an empty dictionary and takes the last back end out again afterwards,
// whichever kind the test left installed.
class UserDataTest : public engine::testing::EngineFixture {
protected:
    // The types are registered before a test first touches the store, which lives in a component
    // on a game object. The empty dictionary then gives tests that install nothing a known start.
    void SetUp() override {
        RegisterUsersTypes(engine::TypeRegistry::Instance());
        Install({});
    }
    void TearDown() override { UserData::SetBackend(nullptr); }

    // The entries come by value, so a test may pass backend->Entries() to play a restart: the copy
    // is complete before the old dictionary is replaced. The returned reference holds until the
    // next SetBackend.
    DictionaryBackend& Install(DictionaryBackend::Map entries) {
        auto made = std::make_unique<DictionaryBackend>(std::move(entries));
        // Taken before the move, because the unique_ptr is null once UserData has been given the
        // dictionary.
        backend = made.get();
        UserData::SetBackend(std::move(made));
        return *backend;
    }

    // The next `count` ids the engine's generator gives, drawn from a copy of it.
    std::vector<std::string> NextIds(int count) {
        // Drawing from a copy leaves the engine's own generator where it stands, so the store
        // later draws the same digits. The forecast holds just as long as nothing else draws from
        // the generator in between.
        engine::RandomGenerator twin = GetEngine().Random();
        std::vector<std::string> ids;
        for (int n = 0; n < count; ++n) {
            std::string id;
            for (int digit = 0; digit < 16; ++digit) {
                // One draw makes one digit, leading digit first: a draw of 10 appends 'a'. This
                // has to match the way UserData builds an id, or the tests that predict ids fail.
                id.push_back("0123456789abcdef"[twin.Index(16)]);
            }
            ids.push_back(id);
        }
        return ids;
    }

    // Follows the order of UserData::Users(), so comparing the result checks order as well as
    // content. A listed profile whose entry could not be read does not show up here.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& user : UserData::Users()) {
            names.push_back(user->Name);
        }
        return names;
    }

    // Not owned. It refers to the dictionary from the last Install, so tests that call SetBackend
    // themselves look at their own store instead.
    DictionaryBackend* backend = nullptr;
};

TEST_F(UserDataTest, FirstReadOfAnEmptyStoreSavesOneSelectedProfileInThisExactLayout) {
    // Counting the profiles and asking for the current id create nothing; the read of CurrentUser
    // below is what makes the first profile.
    EXPECT_EQ(0, UserData::UserCount());
    EXPECT_EQ("", UserData::CurrentUserId());

    const User& user = UserData::CurrentUser();

    ASSERT_TRUE(IsId(user.Id)) << user.Id;
    // The channels are 167/255, 121/255 and 71/255 in the shortest digits that give the same float
    // back, which is why 0.654902 has fewer digits than the other two.
    const std::string color = R"({"r":0.654902,"g":0.4745098,"b":0.2784314,"a":1.0})";
    // The whole text is compared, so a reordered member, an added space or a new member fails
    // here. Only the id is filled in from the result, as it is drawn at random.
    const std::string json =
        R"({"Id":")" + user.Id +
        R"(","Name":"Spelare 1","TreasuresCollected":0,"UnopenedRobotParts":[],)"
        R"("UnlockedRobotParts":["mekko_robot1_head","mekko_robot1_body","mekko_robot1_legs"],)"
        R"("BuiltRobots":[],"LastOpenRobotBox":0,"FirstBoxOpened":false,)"
        R"("BuddyHead":"","BuddyBody":"","BuddyLegs":"",)"
        R"("BuddyHeadColor":)" +
        color + R"(,"BuddyBodyColor":)" + color + R"(,"BuddyLegsColor":)" + color +
        R"(,"LastLevelFinished":0,"CurrentOnboardingStage":0})";
    // Comparing the whole map also catches a stray key. With a single profile the list is the bare
    // id, without a separator.
    const DictionaryBackend::Map expected{
        {"CurrentUser", user.Id}, {"User " + user.Id, json}, {"UserList", user.Id}};
    EXPECT_EQ(expected, backend->Entries());

    // The same address shows that a second read hands out the stored record and does not make
    // another one.
    EXPECT_EQ(&user, &UserData::CurrentUser());
    EXPECT_EQ(1, UserData::UserCount());
}

TEST_F(UserDataTest, ListedProfilesLoadInListOrderAndSaveBackInIt) {
    // C, A, B is neither the order of the ids nor the order of the entries below, so a store that
    // sorted its profiles would fail.
    const std::string list = std::string(ID_C) + " " + ID_A + " " + ID_B;
    Install({{"UserList", list},
             {"User " + std::string(ID_A), Entry(ID_A, "A")},
             {"User " + std::string(ID_B), Entry(ID_B, "B")},
             {"User " + std::string(ID_C), Entry(ID_C, "C")}});

    EXPECT_EQ((std::vector<std::string>{"C", "A", "B"}), Names());
    UserData::SaveAllUsers();
    EXPECT_EQ(list, backend->Get("UserList"));
    // The index is the position in the loaded list: B stands last of three and gives 2.
    EXPECT_EQ(2, UserData::UserIndex(*UserData::Users()[2]));
}

TEST_F(UserDataTest, NewIdsNeverRepeatAListedIdLoadedOrNot) {
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> Listed;  // how the taken id is listed
        bool WithEntry;
    } rows[] = {
        {"a loaded profile", [](const std::string& id) { return id; }, true},
        {"a loaded profile listed in capitals", [](const std::string& id) { return Upper(id); },
         true},
        {"a profile whose entry is missing", [](const std::string& id) { return id; }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The first id is planted as taken, so CreateUser must draw it, turn it down and settle on
        // the second. The forecast is made anew for each row because the row before has moved the
        // generator on.
        const auto next = NextIds(2);
        // In the capitals row the planted id differs from the drawn one only in case, so the
        // comparison has to ignore case to notice the clash.
        const std::string listed = row.Listed(next[0]);
        DictionaryBackend::Map entries{{"UserList", listed}};
        if (row.WithEntry) {
            entries.emplace("User " + listed, Entry(listed, "Taken"));
        }
        Install(entries);

        const User& created = UserData::CreateUser();

        EXPECT_EQ(next[1], created.Id);
        // The taken id keeps its place and its spelling in the list, even when it is in capitals
        // or has no entry behind it.
        EXPECT_EQ(listed + " " + next[1], backend->Get("UserList"));
    }
}

TEST_F(UserDataTest, NewProfilesAreNamedAfterTheirPositionAndNotSelected) {
    // CreateUser returns the stored record, so the assignment renames the profile in place. With
    // the first two renamed, "Spelare 3" can come only from the position, not from looking at
    // existing names.
    UserData::CreateUser().Name = "Alva";
    UserData::CreateUser().Name = "Bo";
    const User& third = UserData::CreateUser();

    EXPECT_EQ("Spelare 3", third.Name);
    EXPECT_EQ((User::DefaultUnlockedParts()), third.UnlockedRobotParts);
    // Creating a profile leaves the choice blank; a profile becomes current through CurrentUser,
    // CreateCurrentUser or one of the setters.
    EXPECT_EQ("", UserData::CurrentUserId());
    EXPECT_EQ(3, UserData::UserCount());
    std::vector<std::string> ids;
    for (const auto& user : UserData::Users()) {
        EXPECT_TRUE(IsId(user->Id)) << user->Id;
        ids.push_back(user->Id);
    }
    // Sorting puts equal ids side by side, the only place where adjacent_find looks for them.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
}

TEST_F(UserDataTest, ProgrammingErrorsThrowTheirMessageAndChangeNothing) {
    const struct {
        const char* name;
        std::function<void()> Misuse;
        const char* Message;
    } rows[] = {
        {"the index of a copy",
         [] {
             // The copy equals the stored record in every member, yet it has another address.
             // UserIndex goes by identity, so equal content is not enough.
             const User copy = *UserData::Users()[0];
             UserData::UserIndex(copy);
         },
         "Invalid user passed to UserData"},
        {"a current id that no profile has", [] { UserData::SetCurrentUserId("ffffffffffffffff"); },
         "Value given is not a real user id"},
        {"an equal record parsed separately from the same text",
         [this] {
             // The parsed result stays in a local so that the pointer passed on is valid during
             // the call. The refusal is therefore about an unknown record, not a dangling one.
             auto parsed = UserJson::Read(backend->Get("User " + std::string(ID_A)));
             UserData::SetCurrentUser(&*parsed.Profile);
         },
         "Trying to set current user to unrecognized user"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // B is chosen although A comes first, so a store that lost the choice and fell back to the
        // first profile would be noticed at the end of the row.
        Install({{"UserList", std::string(ID_A) + " " + ID_B},
                 {"CurrentUser", ID_B},
                 {"User " + std::string(ID_A), Entry(ID_A, "A")},
                 {"User " + std::string(ID_B), Entry(ID_B, "B")}});
        // Makes sure the profiles are loaded before the snapshot, so that nothing the load might
        // write is blamed on the misuse.
        UserData::UserCount();
        const auto before = backend->Entries();
        try {
            row.Misuse();
            // Reached only if the call returned normally. ADD_FAILURE records the failure without
            // throwing, so the handler below is not entered because of it.
            ADD_FAILURE() << "nothing was thrown";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(row.Message, error.what());
        }
        EXPECT_EQ(before, backend->Entries());
        EXPECT_EQ(ID_B, UserData::CurrentUser().Id);
    }
}

TEST_F(UserDataTest, SettingTheCurrentIdTrimsAndLowerCasesAndBlankClearsTheChoice) {
    const struct {
        const char* name;
        std::string Given;
        // What CurrentUserId returns afterwards. The first row passes the id as "
        // 00000000000000B2 " and expects "00000000000000b2".
        std::string Stored;
    } rows[] = {
        {"in capitals with padding", "  " + Upper(ID_B) + " ", ID_B},
        {"empty", "", ""},
        {"white space", " \t ", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A is chosen at the start, so in each row the setter has to change something; leaving the
        // old choice in place would fail all three.
        Install({{"UserList", std::string(ID_A) + " " + ID_B},
                 {"CurrentUser", ID_A},
                 {"User " + std::string(ID_A), Entry(ID_A, "A")},
                 {"User " + std::string(ID_B), Entry(ID_B, "B")}});
        UserData::SetCurrentUserId(row.Given);
        EXPECT_EQ(row.Stored, UserData::CurrentUserId());
    }
}

TEST_F(UserDataTest, EverySaveRaisesOnUserDataSavedOnceAfterTheFlush) {
    // Accepts any scene name without building content, so "menu" and "extra" can be loaded here
    // without real scenes.
    GetEngine().Scenes().SetSceneBuilder([](engine::Scene&, std::string_view) { return true; });
    const struct {
        const char* name;
        // Whether the store starts with a saved choice. Without one, the first read of CurrentUser
        // has to pick a profile and save that; with one, the same read writes nothing.
        bool Selected;
        std::function<void()> Act;
        Story Expected;
    } rows[] = {
        {"SaveAllUsers", true, [] { UserData::SaveAllUsers(); }, {"flush", "saved"}},
        {"CreateUser", true, [] { UserData::CreateUser(); }, {"flush", "saved"}},
        {"the first read of CurrentUser",
         false,
         [] { UserData::CurrentUser(); },
         {"flush", "saved"}},
        {"a later read of CurrentUser", true, [] { UserData::CurrentUser(); }, {}},
        {"choosing a profile", true, [] { UserData::SetCurrentUserId(ID_A); }, {}},
        {"a single-mode scene load",
         true,
         [this] {
             GetEngine().Scenes().LoadSceneAsync("menu", engine::LoadMode::Single);
             // The load is asynchronous, so a few frames are stepped to let it finish before the
             // story is compared.
             Step(3);
         },
         {"flush", "saved"}},
        {"an additive scene load",
         true,
         [this] {
             GetEngine().Scenes().LoadSceneAsync("extra", engine::LoadMode::Additive);
             Step(3);
         },
         {}},
        {"going to the background",
         true,
         [this] { GetEngine().NotifyPause(true); },
         {"flush", "saved"}},
        {"coming back", true, [this] { GetEngine().NotifyPause(false); }, {}},
        {"quitting", true, [this] { GetEngine().NotifyQuit(); }, {"flush", "saved"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Story story;
        DictionaryBackend::Map entries{{"UserList", ID_A},
                                       {"User " + std::string(ID_A), Entry(ID_A, "A")}};
        if (row.Selected) {
            entries.emplace("CurrentUser", ID_A);
        }
        UserData::SetBackend(StoryBackend(entries, story));
        // Loads the profiles ahead of the act. The back end has been recording since it was made,
        // so a flush during the load would still show up in the story and fail the row.
        UserData::UserCount();
        // The notification goes into the same story as the flush, so one comparison checks both
        // the number of saves and that "saved" comes after "flush".
        const engine::Connection listening =
            UserData::OnUserDataSaved().Subscribe([&story] { story.push_back("saved"); });

        row.Act();

        EXPECT_EQ(row.Expected, story);
    }
}

TEST_F(UserDataTest, UnreadableEntriesAreSkippedWithAnErrorAndNeverOverwritten) {
    // The deep value stands ahead of the id, so a reader has to get past 100000 open brackets to
    // reach it. The string is a local of its own because the last row keeps a pointer into it.
    const std::string deep = R"({"Future":)" + std::string(100000, '[') + std::string(100000, ']') +
                             R"(,"Id":"00000000000000b2"})";
    const struct {
        const char* name;
        const char* Entry;  // null: no entry at all
    } rows[] = {
        {"no entry", nullptr},
        {"text that is not JSON", R"({"Id":"00000000000000b2","Na)"},
        {"JSON that is not a profile", "[1,2,3]"},
        {"a member of the wrong kind", R"({"Id":"00000000000000b2","Name":5})"},
        {"a value nested a hundred thousand levels deep", deep.c_str()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts the count afresh, so the single error expected below belongs to this row alone.
        LogSink().Clear();
        const std::string list = std::string(ID_A) + " " + ID_B + " " + ID_C;
        DictionaryBackend::Map entries{{"UserList", list},
                                       {"User " + std::string(ID_A), Entry(ID_A, "A")},
                                       {"User " + std::string(ID_C), Entry(ID_C, "C")}};
        // A null leaves the key out altogether, which is a different case from a key that holds
        // empty text.
        if (row.Entry != nullptr) {
            entries.emplace("User " + std::string(ID_B), row.Entry);
        }
        Install(entries);

        EXPECT_EQ((std::vector<std::string>{"A", "C"}), Names());
        const auto errors = LogSink().Messages(LogLevel::Error);
        ASSERT_EQ(1U, errors.size());
        // Position 0 means that the message begins with this tag; a tag further along would not
        // pass.
        EXPECT_EQ(0U, errors[0].find("[UserData:Pim.Users.UserData] ")) << errors[0];
        EXPECT_NE(std::string::npos, errors[0].find(ID_B)) << errors[0];

        const std::string added = UserData::CreateUser().Id;
        UserData::SaveAllUsers();

        // The unreadable id stays between A and C although no profile was loaded for it, and the
        // new id goes to the end. Dropping it would cut the entry off from the list.
        EXPECT_EQ(list + " " + added, backend->Get("UserList"));
        // Works in both directions: an entry that was there must remain, and the row without one
        // must not gain an entry through the save.
        EXPECT_EQ(row.Entry != nullptr, backend->HasKey("User " + std::string(ID_B)));
        if (row.Entry != nullptr) {
            EXPECT_EQ(row.Entry, backend->Get("User " + std::string(ID_B)));
        }
        // The next start still finds what it can read, and still reports the rest.
        Install(backend->Entries());
        // The new profile is "Spelare 3" since two profiles had loaded before it; the unreadable
        // one takes a place in the list but does not count for the name.
        EXPECT_EQ((std::vector<std::string>{"A", "C", "Spelare 3"}), Names());
    }
}

// The list is lost but the entries are intact: the profiles come back in id order, the current
// choice stays when it names one of them, and one warning tells what was recovered.
TEST_F(UserDataTest, ALostListIsRebuiltFromTheSavedEntries) {
    const struct {
        const char* name;
        std::function<void(PreferenceStore&)> List;  // what stands where the list should be
        std::string Current;
        // Whether the warning has to say that the choice still names a recovered profile.
        bool KeepsCurrent;
    } rows[] = {
        {"no list", [](PreferenceStore&) {}, ID_C, true},
        {"an empty list", [](PreferenceStore& s) { s.SetString("UserList", ""); }, ID_A, true},
        {"white space", [](PreferenceStore& s) { s.SetString("UserList", "  \t"); }, ID_C, true},
        {"a number", [](PreferenceStore& s) { s.SetInt("UserList", 3); }, ID_C, true},
        {"ids without entries", [](PreferenceStore& s) { s.SetString("UserList", "ffff eeee"); },
         ID_C, true},
        {"no list, and a choice that names none of them", [](PreferenceStore&) {},
         "ffffffffffffffff", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LogSink().Clear();
        // PrefsBackend is built on a reference to this store, so the store has to outlive it. That
        // is why the row ends by taking the back end out.
        auto store = PreferenceStore::InMemory();
        // C is saved before A, so the order A, C expected below cannot come from the order of
        // saving.
        store->SetString("User " + std::string(ID_C), Entry(ID_C, "C"));
        store->SetString("User " + std::string(ID_A), Entry(ID_A, "A"));
        store->SetString("CurrentUser", row.Current);
        row.List(*store);
        UserData::SetBackend(std::make_unique<PrefsBackend>(*store));

        EXPECT_EQ((std::vector<std::string>{"A", "C"}), Names());
        // The stored choice is returned as it is even in the last row, where it names no recovered
        // profile.
        EXPECT_EQ(row.Current, UserData::CurrentUserId());
        const auto warnings = LogSink().Messages(LogLevel::Warning);
        ASSERT_EQ(1U, warnings.size());
        EXPECT_NE(std::string::npos, warnings[0].find("UserList")) << warnings[0];
        EXPECT_NE(std::string::npos, warnings[0].find(std::string(ID_A) + ", " + ID_C))
            << warnings[0];
        // Compares two truths, so the phrase must appear when the choice is kept and must be
        // absent when it names none of the profiles.
        EXPECT_EQ(row.KeepsCurrent,
                  warnings[0].find("still names " + row.Current) != std::string::npos)
            << warnings[0];
        EXPECT_EQ(0U, LogSink().Count(LogLevel::Error));

        UserData::SaveAllUsers();
        EXPECT_EQ(std::string(ID_A) + " " + ID_C, store->GetString("UserList"));
        LogSink().Clear();
        UserData::SetBackend(std::make_unique<PrefsBackend>(*store));
        EXPECT_EQ((std::vector<std::string>{"A", "C"}), Names());
        // Not even a warning is allowed now: the save wrote a proper list, so nothing has to be
        // recovered a second time.
        EXPECT_EQ(0U, LogSink().Entries().size()) << "the next start finds the list";
        UserData::SetBackend(nullptr);
    }
}

// A headless start draws the same ids every time, so a new profile must not take the id of a
// saved entry that is not (or no longer) listed, readable or not.
TEST_F(UserDataTest, ANewProfileNeverTakesTheIdOfASavedEntryListedOrNot) {
    const struct {
        const char* name;
        std::string List;
        std::string Orphan;  // the saved entry under the id the generator gives first
    } rows[] = {
        {"the list is lost", "", "readable"},
        {"the list is lost and the entry unreadable", "", R"({"Id":)"},
        {"the list names another profile", ID_A, "readable"},
        {"the list names another profile and the entry is unreadable", ID_A, "[]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto next = NextIds(2);
        // "readable" is only a marker in the table. The real entry needs the drawn id, which is
        // not known until the row runs.
        const std::string orphan = row.Orphan == "readable" ? Entry(next[0], "Ella") : row.Orphan;
        DictionaryBackend::Map entries{{"User " + next[0], orphan},
                                       {"User " + std::string(ID_A), Entry(ID_A, "A")}};
        // An empty List means that the key is missing, not that it holds empty text.
        if (!row.List.empty()) {
            entries.emplace("UserList", row.List);
        }
        Install(entries);

        const User& created = UserData::CreateCurrentUser();
        UserData::SaveAllUsers();

        EXPECT_EQ(next[1], created.Id);
        // The entry under the id drawn first must keep its text, whether it was recovered as a
        // profile or could not be read at all.
        EXPECT_EQ(orphan, backend->Get("User " + next[0]));
        EXPECT_EQ(Entry(ID_A, "A"), backend->Get("User " + std::string(ID_A)));
    }
}

// A later build saved members this one does not know; playing on this build and saving keeps
// them, and a profile this build does not change is written back as the very same text.
TEST_F(UserDataTest, SavingKeepsTheMembersALaterBuildAdded) {
    const auto later = [](const std::string& id, const std::string& name) {
        std::string text = Entry(id, name);
        // Takes off the closing brace so that more members can follow; the appended text brings
        // its own. The score has more digits than a float can hold, so passing it through one
        // would change the text.
        text.pop_back();
        return text + R"(,"Pets":["cat"],"Score":0.1234567890123})";
    };
    Install({{"UserList", std::string(ID_A) + " " + ID_B},
             {"CurrentUser", ID_A},
             {"User " + std::string(ID_A), later(ID_A, "A")},
             {"User " + std::string(ID_B), later(ID_B, "B")}});

    // Only A is changed. B goes through the same load and save untouched and has to come out as
    // identical text.
    UserData::CurrentUser().TreasuresCollected = 4;
    UserData::SaveAllUsers();

    EXPECT_EQ(later(ID_B, "B"), backend->Get("User " + std::string(ID_B)));
    const std::string changed = backend->Get("User " + std::string(ID_A));
    // The comma in the pattern ends the number, so a value such as 40 would not match.
    EXPECT_NE(std::string::npos, changed.find(R"("TreasuresCollected":4,)")) << changed;
    EXPECT_TRUE(changed.ends_with(R"(,"CurrentOnboardingStage":0,"Pets":["cat"],)"
                                  R"("Score":0.1234567890123})"))
        << changed;
}

TEST_F(UserDataTest, ACurrentIdThatNamesNoLoadedProfileFallsBackWithAWarning) {
    const struct {
        const char* name;
        DictionaryBackend::Map Entries;
        // In the second row B is listed first but cannot be read, so the fallback is the first
        // profile that did load, A, and the count is 1.
        const char* ExpectedId;  // null: a newly created profile
        int ExpectedCount;
    } rows[] = {
        {"an id nobody has",
         {{"UserList", std::string(ID_A) + " " + ID_B},
          {"CurrentUser", "ffffffffffffffff"},
          {"User " + std::string(ID_A), Entry(ID_A, "A")},
          {"User " + std::string(ID_B), Entry(ID_B, "B")}},
         ID_A,
         2},
        {"the id of an unreadable profile",
         {{"UserList", std::string(ID_B) + " " + ID_A},
          {"CurrentUser", ID_B},
          {"User " + std::string(ID_A), Entry(ID_A, "A")},
          {"User " + std::string(ID_B), "{"}},
         ID_A,
         1},
        {"an id, with no profiles at all",
         {{"UserList", ""}, {"CurrentUser", "ffffffffffffffff"}},
         nullptr,
         1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Install(row.Entries);
        LogSink().Clear();

        const User& current = UserData::CurrentUser();

        if (row.ExpectedId != nullptr) {
            EXPECT_EQ(row.ExpectedId, current.Id);
        } else {
            EXPECT_TRUE(IsId(current.Id));
            EXPECT_EQ("Spelare 1", current.Name);
        }
        EXPECT_EQ(row.ExpectedCount, UserData::UserCount());
        // The fallback becomes the choice, so later reads have nothing left to resolve.
        EXPECT_EQ(current.Id, UserData::CurrentUserId());
        EXPECT_EQ(1U, LogSink().Count(LogLevel::Warning));
        EXPECT_TRUE(LogSink().Contains(LogLevel::Warning, "CurrentUser"));
        EXPECT_EQ(&current, &UserData::CurrentUser());
        // Still one: the second read returned the same record and did not repeat the warning.
        EXPECT_EQ(1U, LogSink().Count(LogLevel::Warning));
    }
}

TEST_F(UserDataTest, AProcessKilledRightAfterTheFirstStartLeavesTheProfileSelected) {
    // Declared ahead of the stores, so it is destroyed after them and the folder is removed only
    // once they are gone.
    const engine::testing::TempFolder folder("pim-users");
    auto store = PreferenceStore::OpenFile(folder / "prefs.sqlite");
    UserData::SetBackend(std::make_unique<PrefsBackend>(*store));

    const std::string id = UserData::CurrentUser().Id;
    // One flush took the profile, the list and the choice: nothing waits for the frame's end.
    EXPECT_FALSE(store->HasUnsavedChanges());

    // The process dies here, before its frame ends: the file is all the next start has.
    auto nextStart = PreferenceStore::OpenFile(folder / "prefs.sqlite");
    EXPECT_EQ(id, nextStart->GetString("UserList"));
    EXPECT_EQ(id, nextStart->GetString("CurrentUser"));
    EXPECT_TRUE(nextStart->HasKey("User " + id));
    UserData::SetBackend(std::make_unique<PrefsBackend>(*nextStart));
    EXPECT_EQ(id, UserData::CurrentUser().Id);
    EXPECT_EQ(1, UserData::UserCount());
}

TEST_F(UserDataTest, TypedNamesSurviveTheFileAndARestart) {
    // The s suffix on the last name keeps its full length; as a plain literal it would end at the
    // NUL and lose "end".
    const std::vector<std::string> typed{
        R"(Ella "the" Brave)",
        R"(back\slash\\)",
        "Nils \xF0\x9F\xA4\x96",
        "tab\tnew\nline\x01 nul\0end"s,
    };
    const engine::testing::TempFolder folder("pim-users");
    {
        auto store = PreferenceStore::OpenFile(folder / "prefs.sqlite");
        UserData::SetBackend(std::make_unique<PrefsBackend>(*store));
        for (const std::string& name : typed) {
            // CreateUser saves before the name is assigned, so the typed names reach the file only
            // through the SaveAllUsers after the loop.
            UserData::CreateUser().Name = name;
        }
        UserData::SaveAllUsers();
        // The back end refers to the store, which closes at the end of this block, so it is taken
        // out first.
        UserData::SetBackend(nullptr);
    }
    auto restarted = PreferenceStore::OpenFile(folder / "prefs.sqlite");
    UserData::SetBackend(std::make_unique<PrefsBackend>(*restarted));
    EXPECT_EQ(typed, Names());
}

TEST_F(UserDataTest, TheStoreLivesOnThePersistentHolderAndLaterCopiesRemoveThemselves) {
    UserData::UserCount();
    UserData* instance = UserData::Instance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ("UserData", instance->GetGameObject().Name());
    EXPECT_EQ(&Singletons::Instance().GetTransform(), instance->GetTransform().Parent());
    EXPECT_TRUE(instance->GetGameObject().IsPersistent());

    // A Ref tests false once its object is destroyed, which lets the test ask after the component
    // without touching a dead one.
    const engine::Ref<UserData> stray =
        &engine::GameObject::Create("Level").AddComponent<UserData>();
    // Gives the surplus component a frame in which to remove itself.
    Step();

    EXPECT_FALSE(stray);
    EXPECT_EQ(instance, UserData::Instance());
}

}  // namespace
}  // namespace Pim::Users
