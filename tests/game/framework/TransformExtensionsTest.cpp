/*
 * Checks helpers on the transform tree: ancestry, sorting and destroying children, setting a
 * single coordinate and measuring distance. The fixture builds small trees by name and reads
 * children back in sibling order, which is what the sorting test compares.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "game/framework/TransformExtensions.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

namespace Transforms = Utils::TransformExtensions;

class TransformExtensions : public FrameworkFixture {
protected:
    // Without a parent the object is made at the top level of the scene.
    engine::Transform& Make(const char* name, engine::Transform* parent = nullptr) {
        return parent != nullptr ? engine::GameObject::Create(name, *parent).GetTransform()
                                 : engine::GameObject::Create(name).GetTransform();
    }

    std::vector<std::string> ChildNames(const engine::Transform& parent) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
            names.push_back(parent.GetChild(i).GetGameObject().Name());
        }
        return names;
    }
};

TEST_F(TransformExtensions, AncestryCountsItselfAndTreatsMissingAsTheRoot) {
    engine::Transform& root = Make("Root");
    engine::Transform& child = Make("Child", &root);
    engine::Transform& grandchild = Make("Grandchild", &child);
    engine::Transform& stranger = Make("Stranger");
    struct Row {
        const char* name;
        const engine::Transform* me;
        const engine::Transform* other;
        bool ancestor;
    };
    // A null transform stands for the root above everything: it is an ancestor of any object, but
    // no object is an ancestor of it.
    const std::vector<Row> rows{
        {"itself", &child, &child, true},
        {"a parent of its child", &root, &child, true},
        {"a grandparent", &root, &grandchild, true},
        {"a child of its parent", &child, &root, false},
        {"strangers", &stranger, &grandchild, false},
        {"missing is the root of everything", nullptr, &grandchild, true},
        {"nothing descends into missing", &root, nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Transforms::IsAncestorOf(row.me, row.other), row.ancestor);
        // The same question with the arguments swapped must give the same answer in every row.
        EXPECT_EQ(Transforms::IsDescendantOf(row.other, row.me), row.ancestor);
    }
}

TEST_F(TransformExtensions, SortChildrenByNameReadsLikeAPersonWouldAndKeepsLocalPoses) {
    engine::Transform& shelf = Make("Shelf");
    shelf.SetLocalScale({2.0F, 2.0F, 2.0F});
    // With the shelf scaled and turned, the local and world positions of its children differ, so a
    // sort that kept the world pose instead would change the x values checked below.
    shelf.SetRotation(engine::math::AngleAxis(40.0F, {0.0F, 0.0F, 1.0F}));
    const std::vector<const char*> names{"b", "Apple", "apple", "C", "a2", "b"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The x position records the order of creation, which tells the two children named "b"
        // apart afterwards.
        Make(names[i], &shelf).SetLocalPosition({static_cast<float>(i), 0.0F, 0.0F});
    }
    Transforms::SortChildrenByName(shelf);

    // Case decides only between names that are otherwise equal, lower case first, so "apple"
    // passes "Apple" although it was made later. By character codes alone "Apple" and "C" would
    // lead.
    EXPECT_EQ(ChildNames(shelf), (std::vector<std::string>{"a2", "apple", "Apple", "b", "b", "C"}));
    // The two "b"s keep their order: the one made first (at x 0) stays first.
    EXPECT_EQ(shelf.GetChild(3).LocalPosition().x, 0.0F);
    EXPECT_EQ(shelf.GetChild(4).LocalPosition().x, 5.0F);
    // "a2" was made fifth, at index 4.
    EXPECT_EQ(shelf.GetChild(0).LocalPosition().x, 4.0F);
}

TEST_F(TransformExtensions, DestroyChildrenRemovesThemAtTheEndOfTheFrame) {
    engine::Transform& box = Make("Box");
    Make("One", &box);
    Make("Two", &box);
    Make("Three", &box);

    Transforms::DestroyChildren(box);
    // Destruction is deferred, so code that runs in the same frame still finds the children.
    EXPECT_EQ(box.ChildCount(), 3U) << "still there until the frame ends";
    Step();
    EXPECT_EQ(box.ChildCount(), 0U);
}

TEST_F(TransformExtensions, SettingOneCoordinateKeepsTheOthers) {
    engine::Transform& parent = Make("Parent");
    parent.SetPosition({10.0F, 0.0F, 0.0F});
    engine::Transform& part = Make("Part", &parent);
    part.SetPosition({11.0F, 2.0F, 3.0F});

    Transforms::SetPositionY(part, -4.0F);
    EXPECT_EQ(part.Position(), glm::vec3(11.0F, -4.0F, 3.0F));
    // Under the parent at x 10 the part's local position is (1, -4, 3) before this call. Setting
    // local x to 0 moves it to (10, -4, 3) in the world.
    Transforms::SetLocalPositionX(part, 0.0F);
    EXPECT_EQ(part.LocalPosition(), glm::vec3(0.0F, -4.0F, 3.0F));
    // The offset is (0, -4, 3), so the distance is sqrt(16 + 9) = 5 and its square 25.
    EXPECT_FLOAT_EQ(Transforms::Distance(parent, part), 5.0F);
    EXPECT_FLOAT_EQ(Transforms::DistanceSqr(parent, part), 25.0F);
}

}  // namespace
}  // namespace Pim::Testing
