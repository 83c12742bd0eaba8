// Swapping the robot a level is played with, as stories of frames driven by scene events: a copy
// takes the robot's place and the controls, the level's own robot comes back where the copy
// stood, a second copy replaces the first, and numbers with nothing behind them change nothing.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Find.h"
#include "engine/core/Ref.h"
#include "engine/core/testing/TempFolder.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/framework/ITweakPanel.h"
#include "game/mechanics/GenericEvent.h"
#include "game/mechanics/MechanicsTypes.h"
#include "game/player/CharacterSwitcher.h"
#include "tests/game/player/PlayerFixture.h"

namespace Pim {
namespace {

// Stands in for the tweak panel's manager: counts how often it is told to rebuild its rows.
class CountingPanel : public engine::Component, public Tweaks::ITweakPanel {
public:
    int Refreshes = 0;
    void RefreshTweakableAttributes() override { ++Refreshes; }
    PIM_REFLECTABLE(CountingPanel);
};

PIM_REFLECT(CountingPanel, "Test.CountingPanel");

// A floating robot that drives sideways with the stick and never rights itself, so where it
// stands after a switch is only the switcher's doing.
std::string Driver(const std::string& name, const std::string& transform = "") {
    return R"({"name": ")" + name + R"(")" + transform + R"(, "components": [
      {"type": "engine.physics2d.Body2D", "GravityScale": 0, "LinearDrag": 0, "AngularDrag": 0},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 1]},
      {"type": "Pim.PlayerController", "CharacterGravityScale": 0, "SwipeBoostEnabled": false,
       "StandUpWhileMoving": false, "StandUpWhileStill": false}]})";
}

// A button whose scene event calls SetCharacter(argument) on the switcher.
std::string Button(const std::string& name, int argument) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Pim.Events.GenericEvent",
      "Event": [{"Target": {"ref": "Switcher"}, "Component": "Pim.CharacterSwitcher",
                 "Method": "SetCharacter", "Argument": )" +
           std::to_string(argument) + "}]}]}";
}

// The level's own robot stands inside "Level", moved and turned, so a copy that took the world
// pose for the local one, or went to the scene's root, stands somewhere else. "Nowhere" is a
// template the catalogue does not have.
const std::string LEVEL =
    testing::STICK + R"(,
  {"name": "Level", "transform": {"position": [10, 0]}, "children": [)" +
    Driver("Robot", R"(, "transform": {"position": [2, 1], "rotation": 30})") +
    R"(]},
  {"name": "Switcher", "components": [{"type": "Pim.CharacterSwitcher",
    "CharacterPrefabs": ["Racer", "Digger", "Nowhere"]}]},
  {"name": "Panel", "active": false, "components": [{"type": "Test.CountingPanel"}]},)" +
    Button("ToDefault", 0) + "," + Button("ToRacer", 1) + "," + Button("ToDigger", 2) + "," +
    Button("ToNowhere", 3) + "," + Button("ToFour", 4) + "," + Button("ToMinusOne", -1);

class Switcher : public testing::PlayerFixture {
protected:
    Switcher() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        RegisterMechanicsTypes(types);
        types.Register<CountingPanel>();
        content->Catalogue().AddTemplate("Racer", Driver("Racer"));
        content->Catalogue().AddTemplate("Digger", Driver("Digger"));
    }

    void Press(const std::string& button) { Get<Events::GenericEvent>(button).Invoke(); }
    CharacterSwitcher& Tool() { return Get<CharacterSwitcher>("Switcher"); }
    engine::Transform& Level() { return Object("Level").GetTransform(); }
    engine::Transform& Robot() { return Object("Robot").GetTransform(); }
    int Refreshes() { return Get<CountingPanel>("Panel").Refreshes; }
    // The transform of the robot whose controller drives now, or null.
    static engine::Transform* Driving() {
        PlayerController* player = PlayerController::CurrentPlayer();
        return player != nullptr ? &player->GetTransform() : nullptr;
    }

    const engine::testing::TempFolder folder{"pim-switcher"};
    std::unique_ptr<engine::Content> content =
        std::make_unique<engine::Content>(engine::ContentSettings{folder.Path()});
};

void ExpectSamePose(const engine::Transform& actual, const glm::vec3& position,
                    const glm::quat& rotation) {
    EXPECT_NEAR(actual.LocalPosition().x, position.x, 1e-4F);
    EXPECT_NEAR(actual.LocalPosition().y, position.y, 1e-4F);
    EXPECT_NEAR(std::abs(glm::dot(actual.LocalRotation(), rotation)), 1.0F, 1e-5F);
}

TEST_F(Switcher, ACopyTakesTheRobotsPlaceAndTheDefaultComesBackWhereTheCopyWent) {
    Load(LEVEL);
    Step(1);
    ASSERT_EQ(Tool().DefaultCharacter(), &Robot());
    const glm::quat turned = Robot().LocalRotation();

    Press("ToRacer");
    const engine::Ref<engine::Transform> racer = Tool().CurrentCharacter();
    ASSERT_NE(racer.Get(), nullptr);
    EXPECT_EQ(racer->GetGameObject().Name(), "Racer");
    EXPECT_EQ(racer->Parent(), &Level());
    ExpectSamePose(*racer, {2.0F, 1.0F, 0.0F}, turned);
    EXPECT_FALSE(Robot().GetGameObject().ActiveSelf()) << "the default waits, off";
    EXPECT_EQ(Driving(), racer.Get());
    EXPECT_EQ(Refreshes(), 1) << "the inactive panel is told too";

    // The copy drives off; the default stays where it was left.
    Hold({1.0F, 0.0F}, 30);
    Hold({0.0F, 0.0F}, 1);
    const glm::vec3 reached = racer->LocalPosition();
    EXPECT_GT(reached.x, 3.5F);
    ExpectSamePose(Robot(), {2.0F, 1.0F, 0.0F}, turned);

    Press("ToDefault");
    EXPECT_TRUE(Robot().GetGameObject().ActiveSelf());
    EXPECT_EQ(Robot().Parent(), &Level());
    ExpectSamePose(Robot(), reached, racer->LocalRotation());
    EXPECT_FALSE(racer->GetGameObject().ActiveSelf()) << "off at once, gone at the frame's end";
    EXPECT_EQ(Driving(), &Robot());
    EXPECT_EQ(Tool().CurrentCharacter(), &Robot());
    EXPECT_EQ(Refreshes(), 2);
    Step(1);
    EXPECT_EQ(racer.Get(), nullptr);

    // Its body woke where it was put, and it is the one the stick drives now.
    Hold({0.0F, 0.0F}, 10);
    EXPECT_NEAR(Robot().LocalPosition().x, reached.x, 1e-3F);
    Hold({1.0F, 0.0F}, 10);
    EXPECT_GT(Robot().LocalPosition().x, reached.x + 0.1F);
    EXPECT_EQ(WarningCount(), 0U);
}

TEST_F(Switcher, ASecondCopyReplacesTheFirstAndTheDefaultIsKept) {
    Load(LEVEL);
    Step(1);
    Press("ToRacer");
    const engine::Ref<engine::Transform> racer = Tool().CurrentCharacter();
    Hold({1.0F, 0.0F}, 20);
    Hold({0.0F, 0.0F}, 1);
    const glm::vec3 reached = racer->LocalPosition();

    Press("ToDigger");
    const engine::Ref<engine::Transform> digger = Tool().CurrentCharacter();
    ASSERT_NE(digger.Get(), nullptr);
    EXPECT_EQ(digger->GetGameObject().Name(), "Digger");
    EXPECT_EQ(digger->Parent(), &Level());
    ExpectSamePose(*digger, reached, racer->LocalRotation());
    EXPECT_FALSE(racer->GetGameObject().ActiveSelf());
    EXPECT_EQ(Driving(), digger.Get());
    Step(1);
    EXPECT_EQ(racer.Get(), nullptr) << "a copy that is left is destroyed";
    ASSERT_EQ(Tool().DefaultCharacter(), &Robot()) << "the default is only ever turned off";
    EXPECT_FALSE(Robot().GetGameObject().ActiveSelf());

    const glm::vec3 diggerAt = digger->LocalPosition();
    const glm::quat diggerTurn = digger->LocalRotation();
    Press("ToDefault");
    Step(1);
    EXPECT_EQ(digger.Get(), nullptr);
    EXPECT_EQ(Driving(), &Robot());
    ExpectSamePose(Robot(), diggerAt, diggerTurn);
    EXPECT_EQ(Refreshes(), 3);
    EXPECT_EQ(WarningCount(), 0U);
}

// Whatever is asked, the robot being played stays the one playing, and nothing is made.
TEST_F(Switcher, NumbersWithNoCharacterBehindThemAreRefusedWithAWarning) {
    struct Row {
        const char* button;
        const char* warning;
    };
    const std::vector<Row> rows{
        {"ToMinusOne",
         "[Switcher:Pim.CharacterSwitcher] No character -1: choose 0 (the default) to 3"},
        {"ToFour", "[Switcher:Pim.CharacterSwitcher] No character 4: choose 0 (the default) to 3"},
        {"ToNowhere", "Nowhere"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        Load(LEVEL);
        Step(1);
        LogSink().Clear();
        Press(row.button);
        EXPECT_EQ(Tool().CurrentCharacter(), &Robot());
        EXPECT_TRUE(Robot().GetGameObject().ActiveSelf());
        EXPECT_EQ(Driving(), &Robot());
        EXPECT_EQ(Level().ChildCount(), 1U);
        EXPECT_EQ(Refreshes(), 0);
        const std::vector<std::string> warnings = LogSink().Messages(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1U);
        EXPECT_NE(warnings.front().find(row.warning), std::string::npos) << warnings.front();
        ClearScene();
    }
}

TEST_F(Switcher, BackToTheDefaultWhileOnItChangesNothing) {
    Load(LEVEL);
    Step(1);
    const glm::vec3 start = Robot().LocalPosition();
    Press("ToDefault");
    EXPECT_EQ(Tool().CurrentCharacter(), &Robot());
    EXPECT_TRUE(Robot().GetGameObject().ActiveSelf());
    EXPECT_EQ(Robot().LocalPosition(), start);
    EXPECT_EQ(Level().ChildCount(), 1U);
    EXPECT_EQ(WarningCount(), 0U);
}

// A copy can go without the switcher (a level piece destroys it): the default then comes back
// where it was left, and the next copy stands there too.
TEST_F(Switcher, WhenTheCopyIsGoneTheDefaultsOwnPlaceIsUsed) {
    Load(LEVEL);
    Step(1);
    Press("ToRacer");
    engine::Destroy(Tool().CurrentCharacter()->GetGameObject());
    Step(1);
    ASSERT_EQ(Tool().CurrentCharacter(), nullptr);

    Press("ToDigger");
    ASSERT_NE(Tool().CurrentCharacter(), nullptr);
    EXPECT_EQ(Tool().CurrentCharacter()->Parent(), &Level());
    EXPECT_EQ(Tool().CurrentCharacter()->LocalPosition(), Robot().LocalPosition());
    engine::Destroy(Tool().CurrentCharacter()->GetGameObject());
    Step(1);

    Press("ToDefault");
    EXPECT_TRUE(Robot().GetGameObject().ActiveSelf());
    EXPECT_EQ(Robot().LocalPosition(), glm::vec3(2.0F, 1.0F, 0.0F));
    EXPECT_EQ(Driving(), &Robot());
    EXPECT_EQ(WarningCount(), 0U);
}

// The level's own robot can go too: the way back is refused and the copy plays on.
TEST_F(Switcher, WhenTheDefaultIsGoneTheCopyPlaysOn) {
    Load(LEVEL);
    Step(1);
    Press("ToRacer");
    const engine::Ref<engine::Transform> racer = Tool().CurrentCharacter();
    engine::Destroy(Robot().GetGameObject());
    Step(1);
    ASSERT_EQ(Tool().DefaultCharacter(), nullptr);

    Press("ToDefault");
    ASSERT_NE(racer.Get(), nullptr);
    EXPECT_TRUE(racer->GetGameObject().ActiveSelf());
    EXPECT_EQ(Tool().CurrentCharacter(), racer.Get());
    EXPECT_EQ(Driving(), racer.Get());
    const std::vector<std::string> warnings = LogSink().Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_NE(warnings[0].find("The default character is gone"), std::string::npos) << warnings[0];
}

// Placed in a scene with no robot, the switcher turns itself off and refuses every switch.
TEST_F(Switcher, WithNoPlayerItTurnsOffAndMakesNothing) {
    Load(R"({"name": "Switcher", "components": [{"type": "Pim.CharacterSwitcher",
               "CharacterPrefabs": ["Racer"]}]},)" +
         Button("ToRacer", 1));
    Step(1);
    EXPECT_FALSE(Object("Switcher").ActiveSelf());
    Press("ToRacer");
    EXPECT_EQ(engine::FindByName("Racer", engine::IncludeInactive::Yes), nullptr);
    EXPECT_EQ(Tool().CurrentCharacter(), nullptr);
    const std::vector<std::string> warnings = LogSink().Messages(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2U);
    EXPECT_NE(warnings[0].find("No current player"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("No character to switch from"), std::string::npos) << warnings[1];
}

}  // namespace
}  // namespace Pim
