// Searches as a table over one small world: depth-first pre-order, self first, children in
// sibling order, scenes in load order with the persistent scene last, active-only and
// include-inactive forms.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/EngineFixture.h"

namespace engine::testing {
namespace {

struct Labelled : Component {
    explicit Labelled(std::string label) : Label(std::move(label)) {}
    std::string Label;
};
struct X : Labelled {
    using Labelled::Labelled;
};
struct Y : Labelled {
    using Labelled::Labelled;
};

template <class T>
std::vector<std::string> Labels(const std::vector<T*>& found) {
    std::vector<std::string> labels;
    for (const T* component : found) {
        labels.push_back(component->Label);
    }
    return labels;
}
std::vector<std::string> Names(const std::vector<GameObject*>& found) {
    std::vector<std::string> names;
    for (const GameObject* object : found) {
        names.push_back(object->Name());
    }
    return names;
}
std::vector<std::string> One(const Labelled* found) {
    return found != nullptr ? std::vector<std::string>{found->Label} : std::vector<std::string>{};
}
std::vector<std::string> One(const GameObject* found) {
    return found != nullptr ? std::vector<std::string>{found->Name()} : std::vector<std::string>{};
}

// The world (active scene "", an additive scene "extra", the persistent scene):
//   A                          (scene "")
//     A1   inactive   X "A1"
//       A1a           X "A1a"
//     A2              X "A2", Y "A2y"
//   B    tag Player, layer 3   X "B"
//     B1 tag Player, layer 5   Y "B1y"
//   E                          X "E"        (scene "extra")
//   P                          X "P"        (persistent)
class SearchTest : public EngineFixture {
protected:
    SearchTest() {
        a = &GameObject::Create("A");
        GameObject& a1 = GameObject::Create("A1", a->GetTransform());
        a1.AddComponent<X>("A1");
        a1a = &GameObject::Create("A1a", a1.GetTransform());
        a1a->AddComponent<X>("A1a");
        a2 = &GameObject::Create("A2", a->GetTransform());
        a2->AddComponent<X>("A2");
        a2->AddComponent<Y>("A2y");
        a1.SetActive(false);
        b = &GameObject::Create("B");
        b->AddComponent<X>("B");
        b->SetTag("Player");
        b->SetLayer(3);
        GameObject& b1 = GameObject::Create("B1", b->GetTransform());
        b1.AddComponent<Y>("B1y");
        b1.SetTag("Player");
        b1.SetLayer(5);
        GameObject& p = GameObject::Create("P");
        p.AddComponent<X>("P");
        p.MarkPersistent();

        GetEngine().Scenes().SetSceneBuilder([](Scene& into, std::string_view) {
            GameObject::Create("E", into).AddComponent<X>("E");
            return true;
        });
        GetEngine().Scenes().LoadSceneAsync("extra", LoadMode::Additive);
        Step(2);
    }

    GameObject* a = nullptr;
    GameObject* a1a = nullptr;
    GameObject* a2 = nullptr;
    GameObject* b = nullptr;
};

TEST_F(SearchTest, SearchesVisitInPreOrderAcrossScenes) {
    using Found = std::vector<std::string>;
    struct Row {
        const char* name;
        std::function<Found()> search;
        Found expected;
    };
    const auto yes = IncludeInactive::Yes;
    const std::vector<Row> rows = {
        {"all X, active only",
         [] { return Labels(FindObjectsOfType<X>()); },
         {"A2", "B", "E", "P"}},
        {"all X, inactive too",
         [&] { return Labels(FindObjectsOfType<X>(yes)); },
         {"A1", "A1a", "A2", "B", "E", "P"}},
        {"first X", [] { return One(FindObjectOfType<X>()); }, {"A2"}},
        {"first X, inactive too", [&] { return One(FindObjectOfType<X>(yes)); }, {"A1"}},
        {"X below A", [&] { return Labels(a->GetComponentsInChildren<X>()); }, {"A2"}},
        {"X below A, inactive too",
         [&] { return Labels(a->GetComponentsInChildren<X>(yes)); },
         {"A1", "A1a", "A2"}},
        {"first Y below B, self first",
         [&] { return One(b->GetComponentInChildren<Y>()); },
         {"B1y"}},
        {"Labelled on A2 in list order",
         [&] { return Labels(a2->GetComponents<Labelled>()); },
         {"A2", "A2y"}},
        {"X above A1a, active only", [&] { return One(a1a->GetComponentInParent<X>()); }, {}},
        {"X above A1a, inactive too",
         [&] { return Labels(a1a->GetComponentsInParent<X>(yes)); },
         {"A1a", "A1"}},
        {"name of an inactive object", [] { return One(FindByName("A1a")); }, {}},
        {"name of an inactive object, inactive too",
         [&] { return One(FindByName("A1a", yes)); },
         {"A1a"}},
        {"first with tag", [] { return One(FindWithTag("Player")); }, {"B"}},
        {"all with tag", [] { return Names(FindAllWithTag("Player")); }, {"B", "B1"}},
        {"empty tag matches nothing", [] { return Names(FindAllWithTag("")); }, {}},
        {"layers 0 and 5",
         [] { return Names(FindObjectsInLayerMask((1U << 0U) | (1U << 5U))); },
         {"A", "A2", "B1", "E", "P"}},
        {"every active object",
         [] { return Names(FindAllObjects()); },
         {"A", "A2", "B", "B1", "E", "P"}},
        {"child path",
         [&] { return One(&a->GetTransform().Find("A1/A1a")->GetGameObject()); },
         {"A1a"}},
        {"roots of the active scene",
         [this] { return Names(GetEngine().Scenes().ActiveScene().RootObjects()); },
         {"A", "B"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.search(), row.expected);
    }
    EXPECT_EQ(a->GetTransform().Find("A1/nope"), nullptr);
    EXPECT_EQ(a->GetTransform().Find("A2/A1a"), nullptr);
}

TEST_F(SearchTest, SiblingIndexChangesTheSearchOrder) {
    a2->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(a2->GetTransform().SiblingIndex(), 0U);
    EXPECT_EQ(Labels(a->GetComponentsInChildren<X>(IncludeInactive::Yes)),
              (std::vector<std::string>{"A2", "A1", "A1a"}));
    b->GetTransform().SetSiblingIndex(0);  // among the roots of its scene
    EXPECT_EQ(Names(GetEngine().Scenes().ActiveScene().RootObjects()),
              (std::vector<std::string>{"B", "A"}));
    b->GetTransform().SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(b->GetTransform().SiblingIndex(), 1U);
}

// Lookups by type remember, per concrete type, whether it is a T. The answers must stay what
// dynamic_cast says whichever type and object is asked first: a base asked of a type without it,
// an interface a component implements beside Component (a cross-cast), and a type whose
// Component part does not sit at the start of the object (the pointer must be adjusted).
struct IHeard {
    virtual ~IHeard() = default;
    virtual int Heard() const = 0;
};
struct Listener : Component, IHeard {
    int Heard() const override { return 1; }
};
struct Padding {
    virtual ~Padding() = default;
    double Filler = 0.0;
};
// Component second among the bases: its part sits behind Padding's.
struct Shifted : Padding, X {
    Shifted() : X("shifted") {}
};

// GetComponent<T> on each object, twice over, against a dynamic_cast of its components in order.
template <class T>
void ExpectLookupsAgree(const char* name, const std::vector<GameObject*>& objects) {
    SCOPED_TRACE(name);
    for (int pass = 0; pass < 2; ++pass) {
        for (const GameObject* object : objects) {
            SCOPED_TRACE(object->Name());
            T* expected = nullptr;
            for (std::size_t i = 0; i < object->ComponentCount() && expected == nullptr; ++i) {
                expected = dynamic_cast<T*>(&object->GetComponentAt(i));
            }
            EXPECT_EQ(object->GetComponent<T>(), expected);
        }
    }
}

TEST_F(SearchTest, LookupsByTypeAgreeWithDynamicCastInAnyOrder) {
    GameObject& first = GameObject::Create("first");
    first.AddComponent<Listener>();
    first.AddComponent(std::make_unique<Shifted>());  // made without MakeComponent
    GameObject& second = GameObject::Create("second");
    second.AddComponent<Y>("y");
    second.AddComponent<Listener>();
    // Each type is asked first of objects lacking it, then of ones holding it.
    const std::vector<GameObject*> objects = {&first, &second, a2, b};
    ExpectLookupsAgree<Labelled>("Labelled", objects);
    ExpectLookupsAgree<IHeard>("IHeard", objects);
    ExpectLookupsAgree<X>("X", objects);
    ExpectLookupsAgree<Padding>("Padding", objects);
    ExpectLookupsAgree<Listener>("Listener", objects);
    ExpectLookupsAgree<Shifted>("Shifted", objects);
    EXPECT_EQ(first.GetComponent<X>()->Label, "shifted");
    EXPECT_EQ(first.GetComponent<IHeard>()->Heard(), 1);
    EXPECT_EQ(Labels(FindObjectsOfType<X>()),
              (std::vector<std::string>{"A2", "B", "shifted", "E", "P"}));
}

}  // namespace
}  // namespace engine::testing
