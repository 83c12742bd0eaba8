// Treasures collected into the current profile, the treasure table's counts and the in-level
// display, on small level scenes given as scene text.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "game/levels/TreasureList.h"
#include "game/levels/Treasures.h"
#include "game/users/DictionaryBackend.h"
#include "game/users/UserData.h"
#include "game/users/UsersTypes.h"
#include "tests/game/levels/LevelsFixture.h"

namespace Pim::Levels::testing {
namespace {

using ::testing::ElementsAre;

// Three treasures (parts HeadA, BodyB, LegsC, from hidden part objects) in a scene named
// "level<n>", and a robot that a test can drive into them.
class Treasures : public LevelsFixture {
public:
    // The order matters in two places: the backend's raw pointer is taken before its owner is
    // moved into the audio service, and the service exists before it is attached and installed.
    // The types are registered here so that the scene text of OpenLevel can name them.
    Treasures() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::physics2d::RegisterPhysics2DTypes(types);
        Users::RegisterUsersTypes(types);
        Users::UserData::SetBackend(std::make_unique<Users::DictionaryBackend>());
        world = std::make_unique<engine::physics2d::PhysicsWorld2D>(GetEngine());
        auto made = std::make_unique<engine::audio::RecordingAudioBackend>();
        // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
        // pointer stays good for as long as the audio service keeps the backend.
        backend = made.get();
        engine::audio::SoundLibrary library = engine::audio::SoundLibrary::FromJsonText(
            R"({"groups": {"vo_grattis": {"variations": [{"file": "sounds/pop.wav"}]}}})");
        library.Name = "SoundGroups";
        audio = std::make_unique<engine::audio::AudioService>(std::move(made), std::move(library));
        audio->AttachTo(GetEngine());
        audioInstalled.emplace(*audio);
        // Each pair is a level and a part's name: level 3 has A and B, level 5 has C, level 4 has
        // HeadA. The counting test rests on these rows.
        TreasureList::UseAsset(TreasureList{{{3, "A"}, {3, "B"}, {5, "C"}, {4, "HeadA"}}, {}});
        UseScenes({"menu", "level3", "level4", "level5"});
    }
    // The install refers to the audio service, so it goes first and the service after it. The
    // table is shared by the whole process, so it is cleared at the end for the next test.
    void TearDown() override {
        world.reset();
        audioInstalled.reset();
        audio.reset();
        LevelsFixture::TearDown();
        TreasureList::UseAsset(std::nullopt);
    }

    Users::User& Profile() { return Users::UserData::CurrentUser(); }

    // Builds the level from text and opens it. The scene's name carries the level number that the
    // profile's progress is checked against. The extra text lands inside the objects array right
    // after the robot, so it must begin with a comma.
    void OpenLevel(const std::string& name, const std::string& extra = "") {
        // The extra text is captured by value, so the stored builder doesn't depend on the
        // caller's string still being there.
        MakeScene(name, [extra](engine::Scene& into) {
            const std::string text = R"({"objects": [
  {"name": "Parts", "active": false, "children": [{"name": "HeadA"}, {"name": "BodyB"},
                                                  {"name": "LegsC"}]},
  {"name": "TreasureA", "transform": {"position": [2, 0]}, "components": [
    {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3, "IsTrigger": true},
    {"type": "Pim.TreasureItem", "ItemToUnlock": {"ref": "Parts/HeadA"}}]},
  {"name": "TreasureB", "transform": {"position": [4, 0]}, "components": [
    {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3, "IsTrigger": true},
    {"type": "Pim.TreasureItem", "ItemToUnlock": {"ref": "Parts/BodyB"}}]},
  {"name": "TreasureC", "transform": {"position": [6, 0]}, "components": [
    {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3, "IsTrigger": true},
    {"type": "Pim.TreasureItem", "ItemToUnlock": {"ref": "Parts/LegsC"}}]},
  {"name": "Robot", "components": [
    {"type": "engine.physics2d.Body2D", "GravityScale": 0},
    {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.4},
    {"type": "engine.physics2d.BoxCollider2D", "Size": [0.6, 0.2], "Offset": [0, -0.3]},
    {"type": "Pim.TreasureCollector"}]})" +
                                     extra + "]}";
            const engine::SceneLoadResult result =
                engine::LoadSceneFromText(text, into, engine::SceneLoadOptions{"scenes/t.json"});
            // A failed ASSERT leaves just this lambda; OpenLevel itself carries on and the test
            // goes on with whatever was loaded.
            ASSERT_TRUE(result.Parsed);
        });
        OpenScene(name);
        // The reward event belongs to the class and not to one treasure, so a single subscription
        // hears it whichever treasure comes last. Rewards given while the level opens would not be
        // counted.
        reward = TreasureItem::OnReward().Subscribe([this] { ++rewards; });
    }

    // Nothing is checked here: a misspelt name crashes the test instead of failing it.
    TreasureItem& Treasure(const std::string& name) {
        return *engine::FindByName(name)->GetComponent<TreasureItem>();
    }
    // Drives the robot to x over a few steps.
    void DriveTo(const float x) {
        // The robot is placed at x, not moved along the way, so treasures in between are skipped.
        // They lie 2 apart while the radii add up to 0.3 + 0.4 = 0.7, so at one treasure's x it
        // touches no neighbour.
        engine::FindByName("Robot")->GetComponent<engine::physics2d::Body2D>()->SetPosition({x, 0});
        Step(3);
    }

    std::unique_ptr<engine::physics2d::PhysicsWorld2D> world;
    // Not owned: the audio service holds the backend, and this pointer dangles once TearDown has
    // reset the service.
    engine::audio::RecordingAudioBackend* backend = nullptr;
    std::unique_ptr<engine::audio::AudioService> audio;
    // Declared after the service it refers to, so it would also be destroyed first if the members
    // went without TearDown.
    std::optional<engine::ServiceInstall<engine::audio::AudioService>> audioInstalled;
    engine::Connection reward;
    int rewards = 0;
};

TEST_F(Treasures, TheRobotCollectsEachTreasureIntoTheUnopenedPartsAndTheLastGivesTheReward) {
    // Four parts, one more than the three starters, so this is no longer a new profile.
    Profile().UnlockedRobotParts = {"Head01", "Body01", "Legs01", "Head02"};
    OpenLevel("level4");
    int collected = 0;
    // The connection has to be kept in a variable for as long as the counting should last.
    const engine::Connection counting =
        Treasure("TreasureA").OnCollected.Subscribe([&] { ++collected; });
    DriveTo(2);
    // Two of the robot's colliders touched it: two collections, one part.
    EXPECT_EQ(collected, 2);
    EXPECT_THAT(Profile().UnopenedRobotParts, ElementsAre("HeadA"));
    DriveTo(4);
    // Two of the three parts are in, so the reward must still be held back.
    EXPECT_EQ(rewards, 0);
    DriveTo(6);
    EXPECT_EQ(rewards, 1);
    // The parts are listed in the order they were collected, with HeadA once despite its two
    // collections.
    EXPECT_THAT(Profile().UnopenedRobotParts, ElementsAre("HeadA", "BodyB", "LegsC"));
    // The 4 comes from the scene's name, level4.
    EXPECT_EQ(Profile().LastLevelFinished, 4);
    DriveTo(2);  // back over an owned treasure: nothing more
    EXPECT_EQ(Profile().UnopenedRobotParts.size(), 3U);
    EXPECT_EQ(rewards, 1);
}

// A new profile: its three starter parts and nothing unopened. The cheer is left to the audio
// service's delay, so it comes even when the level is left meanwhile.
TEST_F(Treasures, TheChildsVeryFirstTreasureIsCheeredAfterADelayAndNoOtherIs) {
    Profile().UnlockedRobotParts = {"Head01", "Body01", "Legs01"};
    Profile().UnopenedRobotParts.clear();
    OpenLevel("level4");
    // Drops whatever opening the level recorded, so the plays counted below come from the two
    // treasures.
    backend->ClearRecords();
    DriveTo(2);
    DriveTo(4);
    const std::vector<engine::audio::AudioRecord> plays =
        backend->RecordsOf(engine::audio::AudioAction::Play);
    // An ASSERT, because front() on an empty list would be undefined. The count of one also shows
    // that the second treasure stayed silent.
    ASSERT_EQ(plays.size(), 1U);
    EXPECT_EQ(plays.front().Group, "vo_grattis");
    EXPECT_FLOAT_EQ(plays.front().DelaySeconds, 1.5F);
}

TEST_F(Treasures, TwoOfThreeOwnedTheThirdRewardsAtOnceAndTheFinishedMarkOnlyRises) {
    // The last entry differs from HeadA in letter case and has a space at both ends, and must
    // still match it. BodyB waits among the unopened parts, so both lists have to count as owned.
    Profile().UnlockedRobotParts = {"Head01", "Body01", "Legs01", " heada "};
    Profile().UnopenedRobotParts = {"BodyB"};
    // Higher than the level played, so finishing level 4 must leave the 6 alone.
    Profile().LastLevelFinished = 6;
    OpenLevel("level4");
    EXPECT_TRUE(Treasure("TreasureA").IsUnlocked()) << "owned, in another letter case";
    EXPECT_TRUE(Treasure("TreasureB").IsUnlocked());
    EXPECT_FALSE(Treasure("TreasureC").IsUnlocked());
    DriveTo(6);
    // A and B were owned from the start, so this first collection of the session completes the
    // set.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Profile().LastLevelFinished, 6);
}

TEST_F(Treasures, ATreasureWithoutItsPartWarnsAndAddsNothing) {
    OpenLevel("level3", R"(, {"name": "Empty", "transform": {"position": [8, 0]}, "components": [
    {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.3, "IsTrigger": true},
    {"type": "Pim.TreasureItem"}]})");
    // The warning comes from opening the level, before the robot has touched anything.
    EXPECT_THAT(Warnings(), ElementsAre("[Empty:Pim.TreasureItem] ItemToUnlock is not assigned, "
                                        "don't know what to unlock"));
    const std::size_t before = Profile().UnopenedRobotParts.size();
    DriveTo(8);
    EXPECT_EQ(Profile().UnopenedRobotParts.size(), before);
    // Touching one treasure is enough for the mark: the other three were skipped on the way to x =
    // 8.
    EXPECT_EQ(Profile().LastLevelFinished, 3) << "the level still counts as finished";
}

TEST_F(Treasures, TheTableCountsTheOwnedTreasuresOfALevelExactly) {
    OpenLevel("level3");
    // Of level 3's A and B the child owns B, and the lower-case a must not match, which gives 1.
    // This comparison is stricter than IsUnlocked, which ignores case.
    Profile().UnopenedRobotParts = {"B"};
    Profile().UnlockedRobotParts = {"C", "a"};
    Step();
    EXPECT_EQ(TreasureList::GetUnlockCount(3), 1) << "'a' is not 'A'";
    EXPECT_EQ(TreasureList::GetUnlockCount(5), 1);
    // Level 7 is within range but has no rows, so it gives 0 without a warning, whereas 0 and 25
    // give 0 and warn.
    EXPECT_EQ(TreasureList::GetUnlockCount(7), 0);
    EXPECT_EQ(TreasureList::GetUnlockCount(0), 0);
    EXPECT_EQ(TreasureList::GetUnlockCount(25), 0);
    EXPECT_THAT(Warnings(), ElementsAre("Level 0 in wrong range", "Level 25 in wrong range"));
}

// The display with one slot per treasure: a treasure touched again fills nothing more, and the
// slots are all full only when every treasure is in.
TEST_F(Treasures, TheDisplayFillsEachTreasuresSlotOnce) {
    // The holder starts with a child named Old, which must be gone once the display has built its
    // own slots.
    OpenLevel("level4", R"(,
  {"name": "Empty", "active": false}, {"name": "Full", "active": false},
  {"name": "Hud", "children": [{"name": "Slots", "children": [{"name": "Old"}]}],
   "components": [{"type": "Pim.TreasureDisplay", "TreasureDisplayHolder": {"ref": "Hud/Slots"},
     "EmptyTreasureDisplayPrefab": {"ref": "Empty"}, "FilledTreasureDisplayPrefab": {"ref": "Full"}}]})");
    auto& display = *engine::FindObjectOfType<TreasureDisplay>();
    int full = 0;
    const engine::Connection counting = display.OnAllTreasuresCollected.Subscribe([&] { ++full; });
    Step(2);
    // Names the holder's children in order with a space after each, so one string shows both how
    // many slots there are and which are full.
    const auto slots = [] {
        std::string names;
        engine::Transform& holder = engine::FindByName("Slots")->GetTransform();
        for (std::size_t i = 0; i < holder.ChildCount(); ++i) {
            names += holder.GetChild(i).GetGameObject().Name() + " ";
        }
        return names;
    };
    EXPECT_EQ(slots(), "Empty Empty Empty ");
    // Collect is called directly, so no physics contact is involved. B is the second treasure of
    // the scene and fills the middle slot.
    Treasure("TreasureB").Collect();
    Treasure("TreasureB").Collect();
    EXPECT_EQ(slots(), "Empty Full Empty ");
    Treasure("TreasureA").Collect();
    EXPECT_EQ(full, 0) << "one treasure is still out";
    Treasure("TreasureC").Collect();
    EXPECT_EQ(slots(), "Full Full Full ");
    EXPECT_EQ(full, 1);
}

}  // namespace
}  // namespace Pim::Levels::testing
