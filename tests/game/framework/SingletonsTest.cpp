/*
 * Checks how the one Singletons holder is chosen and kept. Asking for the instance creates a
 * holder when there is none, while a holder that a scene brings settles its role when it starts,
 * during a Step: it becomes the instance if none is live and is destroyed otherwise. The tests
 * therefore differ mainly in whether Instance() or Step() comes first.
 */
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/framework/Singletons.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

class SingletonsHolder : public FrameworkFixture {};

TEST_F(SingletonsHolder, InstanceMakesOnePersistentHolderOnFirstUse) {
    Singletons& first = Singletons::Instance();
    engine::GameObject& holder = first.GetGameObject();

    EXPECT_EQ(holder.Name(), "Singletons");
    EXPECT_TRUE(holder.IsPersistent());
    EXPECT_EQ(holder.Parent(), nullptr);
    EXPECT_EQ(holder.GetTransform().LocalPosition(), glm::vec3(0.0F));
    EXPECT_EQ(holder.GetTransform().LocalScale(), glm::vec3(1.0F));
    EXPECT_EQ(&Singletons::Instance(), &first);
    // These frames run the holder's own start, which must recognise itself as the instance and not
    // as a duplicate to destroy.
    Step(2);
    EXPECT_EQ(&Singletons::Instance(), &first) << "its own start keeps it";
}

TEST_F(SingletonsHolder, AHolderBroughtByASceneGivesWayToTheLiveOne) {
    Singletons& live = Singletons::Instance();
    engine::GameObject& brought = engine::GameObject::Create("Singletons");
    brought.AddComponent<Singletons>();
    // A Ref turns false once its object is destroyed, whereas the plain reference must not be used
    // after the Step.
    const engine::Ref<engine::GameObject> broughtRef(brought);

    Step();
    EXPECT_FALSE(broughtRef) << "destroyed when it started";
    EXPECT_EQ(&Singletons::Instance(), &live);
}

TEST_F(SingletonsHolder, TheFirstHolderToStartBecomesTheInstance) {
    engine::GameObject& scenes = engine::GameObject::Create("Singletons");
    Singletons& fromScene = scenes.AddComponent<Singletons>();
    Step();

    EXPECT_EQ(&Singletons::Instance(), &fromScene);
    // Counted after the call to Instance(), so this also shows that the call made no second
    // holder.
    EXPECT_EQ(engine::FindObjectsOfType<Singletons>().size(), 1U);
}

// A holder that a scene brought and that became the instance is the holder from then on: what
// hangs under it must survive the next change of scene with it.
TEST_F(SingletonsHolder, AHolderKeptFromASceneSurvivesTheNextLoad) {
    // The builder adds nothing to the new scene, so whatever is found after the load was carried
    // over from the old one.
    GetEngine().Scenes().SetSceneBuilder([](engine::Scene&, std::string_view) { return true; });
    engine::GameObject& brought = engine::GameObject::Create("Singletons");
    Singletons& fromScene = brought.AddComponent<Singletons>();
    engine::GameObject::Create("Kept", brought.GetTransform());
    Step();
    EXPECT_TRUE(brought.IsPersistent());

    GetEngine().Scenes().LoadSceneAsync("next");
    Step(2);
    // Without this check the two below would also pass if the load had not happened yet.
    ASSERT_EQ(GetEngine().Scenes().ActiveScene().Name(), "next");
    EXPECT_EQ(&Singletons::Instance(), &fromScene);
    EXPECT_NE(engine::FindByName("Kept"), nullptr);
}

}  // namespace
}  // namespace Pim::Testing
