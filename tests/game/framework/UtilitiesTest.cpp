/*
 * Checks two searches over the objects of a scene that treat inactive ones in opposite ways: the
 * search by layer mask leaves them out, the search by component type includes them.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/framework/DebugLog.h"
#include "game/framework/Utilities.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

class Utilities : public FrameworkFixture {};

TEST_F(Utilities, FindObjectsInLayersSeesActiveObjectsOfTheMaskOnly) {
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.SetLayer(3);
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    wall.SetLayer(5);
    engine::GameObject& hiddenWall = engine::GameObject::Create("Hidden wall");
    hiddenWall.SetLayer(5);
    // It shares the wall's layer, so only its being inactive can keep it out of the result.
    hiddenWall.SetActive(false);
    engine::GameObject::Create("Air");

    EXPECT_TRUE(Utils::Utilities::FindObjectsInLayers(0).empty()) << "not even layer 0";
    // Bit n of the mask selects layer n, so layers 3 and 5 give 8 + 32 = 40. The objects come back
    // in the order they were made.
    EXPECT_EQ(Utils::Utilities::FindObjectsInLayers((1U << 3U) | (1U << 5U)),
              (std::vector<engine::GameObject*>{&ground, &wall}));
}

TEST_F(Utilities, FindObjectOfTypeIncludingInactiveLooksUnderInactiveRoots) {
    engine::GameObject& sleeping = engine::GameObject::Create("Sleeping");
    sleeping.SetActive(false);
    Probe& deep = engine::GameObject::Create("Deep", sleeping.GetTransform()).AddComponent<Probe>();
    // An active match made later: the search must return the first one, not prefer one that is
    // active.
    engine::GameObject::Create("Later").AddComponent<Probe>();

    EXPECT_EQ(Utils::Utilities::FindObjectOfTypeIncludingInactive<Probe>(), &deep);
    // No object carries a DebugLog, and a search without a match gives null.
    EXPECT_EQ(Utils::Utilities::FindObjectOfTypeIncludingInactive<Utils::DebugLog>(), nullptr);
}

}  // namespace
}  // namespace Pim::Testing
