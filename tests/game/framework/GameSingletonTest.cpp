// Game singletons: the kept instance and where it lives, later instances removing themselves as
// their type asks, instances made on demand inside an activation batch, and the place passing on
// once the kept one is gone.

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ActivationBatch.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/framework/GameSingleton.h"
#include "game/framework/Singletons.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

using Utils::GameSingleton;
using Utils::SingletonHome;

// Claims its place when it wakes, homed and policed as the test sets before adding it.
struct Claim {
    SingletonHome Home = SingletonHome::OwnObject;
    engine::DuplicatePolicy Duplicates = engine::DuplicatePolicy::DestroyObject;
    int Wakes = 0;
};
// AddComponent takes no arguments for the component, so the settings reach Awake through this
// shared variable. It has to be set before a Claimant is added; changing it afterwards does not
// affect one that is already awake.
Claim claim;

class Claimant : public Utils::CustomComponent {
public:
    bool Kept = false;

protected:
    void Awake() override {
        ++claim.Wakes;
        // Keep returns true when this instance holds the place, and false when another does and
        // this one is to be removed under the given policy.
        Kept = GameSingleton<Claimant>::Keep(*this, claim.Duplicates, claim.Home);
    }
};

class GameSingletons : public FrameworkFixture {
protected:
    // The variable outlives each test, so wake counts and settings would otherwise leak from one
    // test into the next.
    GameSingletons() { claim = {}; }

    // A root object with a pose of its own and a Claimant on it.
    Claimant& PlaceClaimant(const std::string& name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        // The position and scale differ from the defaults, so the test can tell a pose that was
        // kept from one that was reset.
        object.GetTransform().SetLocalPosition({4.0F, 5.0F, 6.0F});
        object.GetTransform().SetLocalScale(glm::vec3(3.0F));
        return object.AddComponent<Claimant>();
    }
};

TEST_F(GameSingletons, TheKeptInstanceLivesWhereItsTypeSays) {
    struct Row {
        const char* name;
        SingletonHome home;
        bool underHolder;
    };
    const Row rows[] = {
        {"its own object", SingletonHome::OwnObject, false},
        {"under the holder", SingletonHome::UnderHolder, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to come before PlaceClaimant, because Awake reads it while the component is being
        // added.
        claim.Home = row.home;
        Claimant& kept = PlaceClaimant("Kept");
        engine::GameObject& object = kept.GetGameObject();

        EXPECT_TRUE(kept.Kept);
        EXPECT_EQ(GameSingleton<Claimant>::Find(), &kept);
        EXPECT_TRUE(object.IsPersistent());
        if (row.underHolder) {
            // Moving under the holder resets the local pose: position (4, 5, 6) becomes 0 and
            // scale 3 becomes 1. An instance on its own object keeps its position.
            EXPECT_EQ(object.Parent(), &Singletons::Instance().GetGameObject());
            EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(0.0F));
            EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(1.0F));
        } else {
            EXPECT_EQ(object.Parent(), nullptr);
            EXPECT_EQ(object.GetTransform().LocalPosition(), glm::vec3(4.0F, 5.0F, 6.0F));
        }
        // Frees the place for the next row, whose claimant would otherwise be treated as a later
        // instance.
        engine::DestroyImmediate(object);
    }
}

TEST_F(GameSingletons, ALaterInstanceGoesAsItsTypeAsks) {
    struct Row {
        const char* name;
        engine::DuplicatePolicy duplicates;
        bool objectStays;
    };
    const Row rows[] = {
        {"the whole object", engine::DuplicatePolicy::DestroyObject, false},
        {"only the component", engine::DuplicatePolicy::DestroyComponent, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        claim.Duplicates = row.duplicates;
        Claimant& kept = PlaceClaimant("Kept");
        Claimant& later = PlaceClaimant("Later");
        // After the step the component is gone and `later` must not be used. The Ref can still be
        // asked whether the object survived.
        const engine::Ref<engine::GameObject> laterObject(later.GetGameObject());
        EXPECT_FALSE(later.Kept);
        EXPECT_FALSE(laterObject->IsPersistent()) << "a later instance is not moved home";
        // Removal of the later instance waits for the frame to run, which is why its Kept flag
        // could still be read above.
        Step();

        EXPECT_EQ(static_cast<bool>(laterObject), row.objectStays);
        if (laterObject) {
            EXPECT_EQ(laterObject->GetComponent<Claimant>(), nullptr);
        }
        EXPECT_EQ(GameSingleton<Claimant>::Find(), &kept);
        EXPECT_EQ(engine::FindObjectsOfType<Claimant>().size(), 1U);
        engine::DestroyImmediate(kept.GetGameObject());
    }
}

// Inside an activation batch the new component wakes only when the batch closes; a second ask in
// the meantime must find the first one, not make another.
TEST_F(GameSingletons, MadeOnDemandInsideABatchIsKeptAtOnce) {
    // Matches the home passed to FindOrMake, since Awake makes its own claim with claim.Home when
    // the batch closes.
    claim.Home = SingletonHome::UnderHolder;
    Claimant* first = nullptr;
    Claimant* second = nullptr;
    {
        const engine::ActivationBatch batch;
        first = &GameSingleton<Claimant>::FindOrMake("Made", SingletonHome::UnderHolder);
        second = &GameSingleton<Claimant>::FindOrMake("Made", SingletonHome::UnderHolder);
        // No Awake has run yet, so the second call can only have found the first instance because
        // FindOrMake recorded it at creation.
        EXPECT_EQ(claim.Wakes, 0);
    }
    EXPECT_EQ(first, second);
    // One wake means one component was made. The default policy is DestroyObject, so if the late
    // claim were mistaken for a duplicate, the object would be removed.
    EXPECT_EQ(claim.Wakes, 1);
    EXPECT_TRUE(first->Kept) << "its own claim finds itself already kept";
    EXPECT_EQ(first->GetGameObject().Name(), "Made");
    EXPECT_EQ(first->GetGameObject().Parent(), &Singletons::Instance().GetGameObject());
    EXPECT_EQ(engine::FindObjectsOfType<Claimant>().size(), 1U);
}

TEST_F(GameSingletons, TheNextInstanceTakesThePlaceOfOneThatIsGone) {
    Claimant& first = GameSingleton<Claimant>::FindOrMake("First", SingletonHome::OwnObject);
    EXPECT_TRUE(first.GetGameObject().IsPersistent());
    // Destroy is deferred: the object exists until the step below, but its place is given up at
    // once. Because `first` still occupies its memory, comparing addresses with `next` is
    // meaningful.
    engine::Destroy(first.GetGameObject());
    EXPECT_EQ(GameSingleton<Claimant>::Find(), nullptr) << "on its way out it is no longer kept";

    Claimant& next = GameSingleton<Claimant>::FindOrMake("Next", SingletonHome::OwnObject);
    EXPECT_NE(&next, &first);
    EXPECT_TRUE(next.Kept);
    // Completes the removal of the first object. The checks after it make sure that its late end
    // does not clear the place now held by `next`.
    Step();
    EXPECT_EQ(GameSingleton<Claimant>::Find(), &next);
    EXPECT_EQ(engine::FindObjectsOfType<Claimant>().size(), 1U);
}

}  // namespace
}  // namespace Pim::Testing
