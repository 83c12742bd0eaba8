// Scene loading and unloading: single and additive loads through the installed builder, the
// notifications, persistent objects, build indices and refused requests.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/testing/EngineFixture.h"
#include "tests/engine/core/Story.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

// Gives the text used in the "Loaded" lines.
std::string ModeName(LoadMode mode) {
    return mode == LoadMode::Single ? "Single" : "Additive";
}

// A profile-store-like singleton: the first instance survives loads, later ones go.
struct Keeper : Component {
    void Awake() override {
        // Only the instance that is kept marks its object persistent. For a later one the call
        // returns false, and the object stays with the scene it was made in.
        if (KeepFirstInstance(*this)) {
            GetGameObject().MarkPersistent();
        }
    }
};

// The builder knows "menu", "level1" and "hud"; each has one root named after the scene with a
// QuietRecorder telling the scene's name. "menu" also carries a Keeper.
class SceneTest : public EngineFixture {
protected:
    SceneTest() {
        SceneManager& scenes = GetEngine().Scenes();
        scenes.SetSceneBuilder([this](Scene& into, std::string_view name) {
            if (name != "menu" && name != "level1" && name != "hud") {
                // Refusing the name makes the load fail; nothing has been created by this point,
                // so no half-built scene remains.
                return false;
            }
            // The scene is passed explicitly here, whereas the keeper below relies on new objects
            // going to the scene being built.
            GameObject& root = GameObject::Create(std::string(name) + "Root", into);
            root.AddComponent<QuietRecorder>(story, std::string(name));
            if (name == "menu") {
                GameObject::Create("keeper").AddComponent<Keeper>();  // lands in `into`, too
            }
            return true;
        });
        // Both subscriptions write into the same story as the components, so the tests can check
        // where a notification falls among the Awake and Destroy lines.
        loaded = scenes.SceneLoaded().Subscribe([this](Scene& scene, LoadMode mode) {
            story.Add("Loaded " + scene.Name() + " " + ModeName(mode));
        });
        unloaded = scenes.SceneUnloaded().Subscribe(
            [this](const Scene& scene) { story.Add("Unloaded '" + scene.Name() + "'"); });
    }

    SceneManager& Scenes() { return GetEngine().Scenes(); }

    Story story;
    // The connections are members, so they are held for the length of each test.
    Connection loaded;
    Connection unloaded;
};

TEST_F(SceneTest, SingleLoadReplacesTheScenesButNotThePersistentObjects) {
    GameObject& old = GameObject::Create("old");
    old.AddComponent<QuietRecorder>(story, "old");
    GameObject& kept = GameObject::Create("kept");
    kept.AddComponent<QuietRecorder>(story, "kept");
    kept.MarkPersistent();
    // Handles are needed to ask about the objects after the load, since the plain reference to old
    // is no longer valid once it is destroyed.
    const Ref<GameObject> oldRef(old);
    const Ref<GameObject> keptRef(kept);
    Step();
    story.Take();

    const AsyncOperation operation = Scenes().LoadSceneAsync("menu", LoadMode::Single);
    // The call only files the request; the scenes change at the end of the next frame.
    EXPECT_FALSE(operation.IsDone());
    EXPECT_EQ(operation.Progress(), 0.0F);
    Step();
    // The old scene goes completely, with its notification, before the new one awakes, and
    // "Loaded" comes last. The starting scene has no name, hence the empty quotes. "kept" is
    // absent because it was neither disabled nor destroyed.
    EXPECT_EQ(story.Take(), (Lines{"Disable old", "Destroy old", "Unloaded ''", "Awake menu",
                                   "Enable menu", "Loaded menu Single"}));
    ASSERT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.Progress(), 1.0F);
    ASSERT_NE(operation.LoadedScene(), nullptr);
    EXPECT_EQ(&Scenes().ActiveScene(), operation.LoadedScene());
    EXPECT_EQ(Scenes().ActiveScene().Name(), "menu");
    EXPECT_EQ(Scenes().SceneCount(), 1U);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(keptRef);

    Step();
    // The scene arrived at the end of the last frame, so its components start in this one.
    EXPECT_EQ(story.Take(), Lines{"Start menu"});

    // The menu's keeper moved itself to the persistent scene; loading the menu again brings a
    // second keeper, which goes, while the first survives.
    Keeper* first = FirstInstance<Keeper>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetGameObject().IsPersistent());
    // Leaves out the mode, which means a single load: the present menu scene is replaced, but not
    // the keeper that moved out of it.
    Scenes().LoadSceneAsync("menu");
    // The first frame carries out the load; the second leaves time for the surplus keeper to be
    // gone before the count.
    Step(2);
    EXPECT_EQ(FirstInstance<Keeper>(), first);
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1U);
}

TEST_F(SceneTest, AdditiveLoadJoinsAndUnloadLeaves) {
    Scenes().LoadSceneAsync("menu");
    Step();
    story.Take();

    Scenes().LoadSceneAsync("hud", LoadMode::Additive);
    Step();
    EXPECT_EQ(story.Take(),
              (Lines{"Start menu", "Awake hud", "Enable hud", "Loaded hud Additive"}));
    EXPECT_EQ(Scenes().SceneCount(), 2U);
    // An additive load does not change which scene is active.
    EXPECT_EQ(Scenes().ActiveScene().Name(), "menu");
    Scene* hud = Scenes().FindScene("hud");
    ASSERT_NE(hud, nullptr);
    // hud is made active on purpose, so that unloading it forces the manager to choose another
    // active scene.
    EXPECT_TRUE(Scenes().SetActiveScene(*hud));
    // The persistent scene can never be the active one; the request is refused and hud stays
    // active.
    EXPECT_FALSE(Scenes().SetActiveScene(Scenes().PersistentScene()));

    const AsyncOperation unload = Scenes().UnloadSceneAsync("hud");
    EXPECT_FALSE(unload.IsDone());
    Step();
    // hud still starts in this frame, because the unloading is left to the end of it.
    EXPECT_EQ(story.Take(), (Lines{"Start hud", "Disable hud", "Destroy hud", "Unloaded 'hud'"}));
    EXPECT_TRUE(unload.IsDone());
    EXPECT_EQ(Scenes().SceneCount(), 1U);
    EXPECT_EQ(Scenes().ActiveScene().Name(), "menu");  // the active scene went: the next one
}

TEST_F(SceneTest, RequestMadeDuringAFrameIsDoneAtTheEndOfTheNextOne) {
    auto& requester = GameObject::Create("requester").AddComponent<Recorder>(story, "R");
    AsyncOperation operation;
    // Files the request from within a frame, unlike the other tests, which ask between frames.
    // Being inside frame 1, it misses that frame's end and is carried out one frame later.
    requester.OnUpdateDo = [&operation](Recorder& self) {
        self.OnUpdateDo = nullptr;
        operation = Engine::Current().Scenes().LoadSceneAsync("level1", LoadMode::Additive);
    };
    Step();  // frame 1: requested
    EXPECT_FALSE(operation.IsDone());
    Step();  // frame 2: done at its end
    EXPECT_TRUE(operation.IsDone());
}

// A scene asked for is listed only once its load is carried out; until then the request itself
// says it is coming, whether or not the builder knows the name.
TEST_F(SceneTest, ALoadIsPendingFromItsRequestUntilItsScenePhase) {
    struct Row {
        const char* name;
        const char* scene;
    };
    const Row rows[] = {{"a scene the builder knows", "hud"}, {"an unknown scene", "nowhere"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The name must not be pending before the request, so that the next check shows the effect
        // of the call.
        EXPECT_FALSE(Scenes().IsLoadPending(row.scene));
        const AsyncOperation load = Scenes().LoadSceneAsync(row.scene, LoadMode::Additive);
        EXPECT_TRUE(Scenes().IsLoadPending(row.scene));
        EXPECT_FALSE(Scenes().IsLoadPending("level1")) << "only the scene asked for";
        Step();
        EXPECT_TRUE(load.IsDone());
        // Pending ends when the request is dealt with, even if the builder refused the name;
        // otherwise code waiting for "nowhere" would wait for ever.
        EXPECT_FALSE(Scenes().IsLoadPending(row.scene));
    }
}

TEST_F(SceneTest, RefusedRequestsAreLoggedAndCompleteWithoutEffect) {
    GameObject& survivor = GameObject::Create("survivor");
    const Ref<GameObject> survivorRef(survivor);
    struct Row {
        const char* name;
        std::function<AsyncOperation()> request;
        // Tells requests refused within the call from those that fail later. An unknown name is
        // found out only when the builder is asked at the end of the frame; the others can be
        // judged at once.
        bool doneAtOnce;
    };
    const std::vector<Row> rows = {
        {"unknown scene name", [this] { return Scenes().LoadSceneAsync("nowhere"); }, false},
        {"build index outside the list", [this] { return Scenes().LoadSceneAsync(7); }, true},
        {"unload a scene that is not loaded", [this] { return Scenes().UnloadSceneAsync("hud"); },
         true},
        {"unload the only loaded scene",
         [this] { return Scenes().UnloadSceneAsync(Scenes().ActiveScene()); }, true},
        {"unload the persistent scene",
         [this] { return Scenes().UnloadSceneAsync(Scenes().PersistentScene()); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The count grows from row to row, so each row checks its own increase: exactly one error
        // per refused request.
        const std::size_t errorsBefore = ErrorCount();
        const AsyncOperation operation = row.request();
        EXPECT_EQ(operation.IsDone(), row.doneAtOnce);
        Step();
        EXPECT_TRUE(operation.IsDone());
        EXPECT_EQ(operation.LoadedScene(), nullptr);
        EXPECT_EQ(ErrorCount(), errorsBefore + 1);
        EXPECT_TRUE(survivorRef);
        // The failed single load must also leave the current scene in place: the old scene may go
        // only once the new one is known to exist.
        EXPECT_EQ(Scenes().SceneCount(), 1U);
    }
    // No builder objects and no Loaded or Unloaded notifications came from any of the rows.
    EXPECT_EQ(story.Take(), Lines{});
}

TEST_F(SceneTest, BuildListGivesIndicesAndLoadsByIndex) {
    // The position in the list is the build index: splash is 0, menu 1 and level1 2. Index 3 is
    // one past the end and gives null, and a name not listed gives -1.
    Scenes().SetBuildList({"splash", "menu", "level1"});
    EXPECT_EQ(Scenes().BuildIndexOf("level1"), 2);
    EXPECT_EQ(Scenes().BuildIndexOf("credits"), -1);
    ASSERT_NE(Scenes().SceneNameAt(1), nullptr);
    EXPECT_EQ(*Scenes().SceneNameAt(1), "menu");
    EXPECT_EQ(Scenes().SceneNameAt(3), nullptr);

    const AsyncOperation operation = Scenes().LoadSceneAsync(2);
    Step();
    ASSERT_NE(operation.LoadedScene(), nullptr);
    EXPECT_EQ(operation.LoadedScene()->Name(), "level1");
    // The scene keeps the index it was loaded by.
    EXPECT_EQ(operation.LoadedScene()->BuildIndex(), 2);
}

TEST_F(SceneTest, WithoutABuilderEveryLoadIsAnError) {
    // Takes away the builder that the fixture installed.
    Scenes().SetSceneBuilder({});
    const AsyncOperation operation = Scenes().LoadSceneAsync("menu");
    Step();
    // The operation completes even on failure, so code awaiting it goes on; the null scene is what
    // tells failure from success.
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.LoadedScene(), nullptr);
    EXPECT_TRUE(LogSink().Contains(LogLevel::Error, "no scene builder"));
}

}  // namespace
}  // namespace engine::testing
