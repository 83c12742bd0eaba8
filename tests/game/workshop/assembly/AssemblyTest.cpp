#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/ServiceSlot.h"
#include "engine/core/Transform.h"
#include "engine/core/testing/ManualClock.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiTypes.h"
#include "game/audio/PlaySoundClip.h"
#include "game/input/PlayerInput.h"
#include "game/levels/DisplayableObject.h"
#include "game/levels/LevelsTypes.h"
#include "game/paint/IPaintBench.h"
#include "game/paint/PaintTypes.h"
#include "game/robot/LocalBounds.h"
#include "game/robot/Robot.h"
#include "game/robot/RobotBoxMenu.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotPart.h"
#include "game/users/UserData.h"
#include "game/workshop/Draggable.h"
#include "game/workshop/WorkshopTypes.h"
#include "game/workshop/assembly/AssemblyTypes.h"
#include "game/workshop/assembly/DebugUnlockRandomPart.h"
#include "game/workshop/assembly/RobotBuildManager.h"
#include "game/workshop/assembly/RobotPartsMenu.h"
#include "game/workshop/assembly/RobotPartsShelf.h"
#include "tests/game/robot/RobotFixture.h"

namespace Pim::Robots::testing {

// Stands in for a shelf that takes a while to build: making one takes 4 ms of the wall clock.
class SlowToBuild : public engine::Component {
public:
    static inline engine::testing::ManualClock* Clock = nullptr;
    PIM_REFLECTABLE(SlowToBuild);

protected:
    void Awake() override {
        if (Clock != nullptr) {
            Clock->Advance(0.004);
        }
    }
};
PIM_REFLECT(SlowToBuild, "Test.SlowToBuild");

namespace {

using PartType = RobotPart::PartType;

// The workshop as the menu room holds it, in small: a camera ten metres in front, the child's
// robot off to the side, and the bench with its drag plane through the robot boxes, the place in
// front of the camera, two boxes shown at half size, and a parts menu whose shelves each hold a
// compartment one metre on a side three metres to the left. Frames are a quarter of a second; every
// animation takes half a second.
class Workshop : public RobotFixture {
protected:
    Workshop() {
        engine::TypeRegistry& types = engine::TypeRegistry::Instance();
        engine::ui::RegisterUiTypes(types);
        Levels::RegisterLevelsTypes(types);
        RegisterWorkshopTypes(types);
        RegisterPaintTypes(types);
        RegisterAssemblyTypes(types);
        GetEngine().AddSystem(input);
        input.SetScreenSize(glm::ivec2(800, 600));
        Inputs::PlayerInput::ResetPointerState();
        Draggable::CurrentlyDragging = false;
        RobotPartsMenu::RemoveAllHighlights();
    }
    void TearDown() override {
        GetEngine().RemoveSystem(input);
        RobotFixture::TearDown();
        Draggable::CurrentlyDragging = false;
        RobotPartsMenu::RemoveAllHighlights();
    }

    static Users::User& Profile() { return Users::UserData::CurrentUser(); }

    void Load(const std::vector<std::string>& parts) {
        AddTemplate("TestShelf", R"({"name": "TestShelf", "transform": {"position": [-3, 0, -1.5]},
          "components": [{"type": "Pim.RobotPartsShelf", "SpawnTarget": {"ref": "TestShelf/Box"}}],
          "children": [{"name": "Box"}]})");
        std::string list;
        for (const std::string& part : parts) {
            list += (list.empty() ? "\"" : ", \"") + part + "\"";
        }
        const std::string animation = R"({"Duration": 0.5})";
        std::string objects = R"(
          {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
           "components": [{"type": "engine.render.Camera", "OrthographicSize": 5}]},
          {"name": "Buddy", "transform": {"position": [4, 0, 0], "scale": 0.5},
           "components": [{"type": "Pim.Robot"}],
           "children": [{"name": "Model", "template": "RobotModel"}]},
          {"name": "Inactive", "components": [{"type": "Pim.Audio.PlaySoundClip"}]},
          {"name": "Out", "components": [{"type": "Pim.Audio.PlaySoundClip"}]},)" +
                              Button("Next") + "," + Button("Prev") + "," + Button("Close") + R"(,
          {"name": "Workshop", "components": [
            {"type": "Pim.DisplayableObject", "Animation": )" +
                              animation + R"(},
            {"type": "Pim.RobotBuildManager",
             "BuddyToBoxAnimation": )" +
                              animation + R"(,
             "BoxToFrontOfCameraAnimation": )" +
                              animation + R"(,
             "FrontOfCameraToBuddyAnimation": )" +
                              animation + R"(,
             "PartToModelAnimation": )" +
                              animation + R"(,
             "GoBackAnimation": )" +
                              animation + R"(,
             "AssembleAnimationDelay": 1,
             "DragPlane": {"ref": "Workshop/DragPlane"},
             "FrontOfCameraTarget": {"ref": "Workshop/Front"},
             "NextButton": {"ref": "Next:Pim.Utils.MaterialSwapper"},
             "PrevButton": {"ref": "Prev:Pim.Utils.MaterialSwapper"},
             "CloseButton": {"ref": "Close:Pim.Utils.MaterialSwapper"},
             "AnimateOutButtonSound": {"ref": "Out:Pim.Audio.PlaySoundClip"},
             "ButtonInactiveSound": {"ref": "Inactive:Pim.Audio.PlaySoundClip"}}],
           "children": [
            {"name": "DragPlane"},
            {"name": "Front", "transform": {"position": [0, 1, -5]}},
            {"name": "Boxes", "transform": {"scale": 0.5},
             "components": [{"type": "Pim.RobotBoxMenu",
               "BoxPrefab": "RobotBox", "ModelPrefab": "RobotModel", "BoxCount": 5,
               "BoxSwitchingAnimation": )" +
                              animation + R"(}]},
            {"name": "Parts", "components": [{"type": "Pim.RobotPartsMenu",
               "RobotParts": [)" +
                              list + R"(], "ShelfPrefab": "TestShelf",
               "Scroll": {"ref": "Workshop/Parts/List:engine.ui.ScrollView"}}],
             "children": [{"name": "List",
               "components": [{"type": "engine.ui.RectTransform"},
                              {"type": "engine.ui.ScrollView",
                               "Content": {"ref": "Workshop/Parts/List/Content:engine.ui.RectTransform"}}],
               "children": [{"name": "Content",
                             "components": [{"type": "engine.ui.RectTransform"}]}]}]}]})";
        for (const char* method : {"LoadBuddy", "AnimateOut", "UnloadBuddy"}) {
            objects += "," + TriggerObject(method, "Workshop", "Pim.RobotBuildManager", method);
        }
        objects += "," + TriggerObject("ShowBox", "Workshop/Boxes", "Pim.RobotBoxMenu",
                                       "SetCurrentModel", "true");
        roots = LoadScene(R"({"objects": [)" + objects + "]}");
        Step();  // the menu builds its shelves, the robot its model
        manager = engine::FindByName("Workshop")->GetComponent<RobotBuildManager>();
        menu = engine::FindByName("Parts")->GetComponent<RobotPartsMenu>();
        robot = engine::FindByName("Buddy")->GetComponent<Robot>();
    }

    // A button of the box menu: a renderer whose first material shows its look.
    static std::string Button(const std::string& name) {
        return R"({"name": ")" + name + R"(", "components": [
          {"type": "engine.render.MeshRenderer", "Materials": ["ButtonOff"]},
          {"type": "Pim.Utils.MaterialSwapper", "Materials": ["ButtonOff", "ButtonOn"]}]})";
    }
    // The looks of the next, previous and close buttons: "+" active, "-" greyed.
    static std::string Looks() {
        std::string looks;
        for (const char* name : {"Next", "Prev", "Close"}) {
            const auto materials = engine::FindByName(name)
                                       ->GetComponent<engine::render::MeshRenderer>()
                                       ->SharedMaterials();
            looks += materials.at(0)->Name() == "ButtonOn" ? "+" : "-";
        }
        return looks;
    }

    // Clears the scene for the next case of a table, copies made at run time included.
    void Unload() {
        std::vector<engine::Ref<engine::GameObject>> top;
        for (engine::GameObject* left : engine::FindAllObjects(engine::IncludeInactive::Yes)) {
            if (left->GetTransform().Parent() == nullptr) {
                top.emplace_back(*left);
            }
        }
        for (const engine::Ref<engine::GameObject>& root : top) {
            if (engine::GameObject* live = root.Get()) {
                engine::DestroyImmediate(*live);
            }
        }
        roots.clear();
        Step();
    }

    RobotBoxMenu& Boxes() const { return *manager->BoxMenu(); }
    RobotModel& BoxModel() const { return *Boxes().CurrentModel(); }
    RobotPartsShelf& Shelf(const std::string& part) const {
        RobotPartsShelf* shelf = menu->ShelfOf(part);
        EXPECT_NE(shelf, nullptr) << part;
        return *shelf;
    }
    static glm::vec2 OnScreen(const glm::vec3& world) {
        return glm::vec2(engine::render::Camera::Main()->WorldToScreenPoint(world));
    }
    static float LastPlayed(const char* sound) {
        return engine::FindByName(sound)->GetComponent<Audio::PlaySoundClip>()->Clip.lastPlayed;
    }
    // Runs `frames` frames and says whether the sound played during them.
    bool Plays(const char* sound, const std::string& trigger) {
        const float before = LastPlayed(sound);
        Step();
        Fire(trigger);
        return LastPlayed(sound) != before;
    }

    // The workshop opens: the machine glides up, the current box shows and the robot walks in.
    void Open() {
        manager->GetGameObject().GetComponent<DisplayableObject>()->AnimateIn();
        Fire("ShowBox");
        Fire("LoadBuddy");
    }

    // The child's finger on the shelf's part: down, the shelf's button spawns the drag, a glide
    // to `to` over four frames, a moment's hold, then up.
    bool DragPart(RobotPartsShelf& shelf, const glm::vec3& to) {
        RobotPart* part = shelf.Part();
        if (part == nullptr) {
            return false;
        }
        glm::vec2 finger = OnScreen(part->GetTransform().Position());
        input.QueueTouchDown(0, finger);
        Step();
        if (!shelf.StartDragging()) {
            input.QueueTouchUp(0, finger);
            Step(2);
            return false;
        }
        const glm::vec2 step = (OnScreen(to) - finger) / 4.0F;
        for (int frame = 0; frame < 4; ++frame) {
            finger += step;
            input.QueueTouchMove(0, finger);
            Step();
        }
        Step(4);
        input.QueueTouchUp(0, finger);
        Step(2);  // the finger lifts, then its ended touch is gone
        return true;
    }

    engine::input::Input input;
    engine::ServiceInstall<engine::input::Input> installed{input};
    std::vector<engine::Ref<engine::GameObject>> roots;
    RobotBuildManager* manager = nullptr;
    RobotPartsMenu* menu = nullptr;
    Robot* robot = nullptr;
};

// A whole visit: the robot with legs and a body walks in and its model settles into the box; the
// close button refuses an incomplete robot; a head dragged from the shelf onto the robot snaps
// in and the shelf shows a new one; now the workshop closes, the finished robot goes back to the
// buddy and flies to the camera, the profile keeps it in the buddy slots, and the robot wakes
// once its model is home.
TEST_F(Workshop, AChildFinishesTheRobotAndTheProfileKeepsIt) {
    Profile().BuddyBody = "mekko_robot1_body";
    Profile().BuddyLegs = "mekko_robot1_legs";
    Profile().UnlockedRobotParts.push_back("mekko_robot2_head");
    Load({"mekko_robot1_head", "mekko_robot2_head"});
    RobotModel* buddyModel = robot->Model();
    ASSERT_NE(buddyModel, nullptr);
    EXPECT_TRUE(robot->IsEnabled());

    Open();
    EXPECT_FALSE(robot->IsEnabled());
    Step(3);
    EXPECT_EQ(&BoxModel(), buddyModel);
    EXPECT_LT(glm::length(buddyModel->GetTransform().LocalPosition()), 1e-4F);
    EXPECT_TRUE(Plays("Inactive", "AnimateOut"));

    RobotPartsShelf& heads = Shelf("mekko_robot2_head");
    RobotPart* dragged = heads.Part();
    ASSERT_NE(dragged, nullptr);
    EXPECT_FALSE(DragPart(heads, buddyModel->GetTransform().Position()))
        << "the menu takes no touches until the workshop flow enables it";
    menu->SetInputEnabled(true);
    ASSERT_TRUE(DragPart(heads, buddyModel->GetTransform().Position()));
    EXPECT_FALSE(Draggable::CurrentlyDragging);
    Step(3);
    EXPECT_EQ(buddyModel->GetPart(PartType::Head), dragged);
    ASSERT_NE(heads.Part(), nullptr);
    EXPECT_NE(heads.Part(), dragged);
    EXPECT_EQ(heads.Part()->PartId(), "mekko_robot2_head");

    EXPECT_TRUE(Plays("Out", "AnimateOut"));
    EXPECT_EQ(manager->GetGameObject().GetComponent<DisplayableObject>()->CurrentState(),
              DisplayableObject::State::AnimatingOut);
    Fire("UnloadBuddy");
    EXPECT_EQ(robot->Model(), buddyModel);
    EXPECT_NE(&BoxModel(), buddyModel) << "the box is left a new empty model";
    Step(3);
    EXPECT_EQ(Profile().BuddyHead, "mekko_robot2_head");
    EXPECT_EQ(Profile().BuddyBody, "mekko_robot1_body");
    EXPECT_FALSE(robot->IsEnabled());
    Step(8);  // the assemble delay, then the glide home
    EXPECT_TRUE(robot->IsEnabled());
    EXPECT_LT(glm::length(buddyModel->GetTransform().LocalPosition()), 1e-4F);
}

// The box the robot's model settles into is saved with it at the start of a visit; at the end,
// once the robot has taken its model back, the box is saved empty and the buddy slots carry the
// build; the next visit writes it into the box's blueprint again.
TEST_F(Workshop, TheBoxHoldingTheRobotKeepsItsBlueprintUntilTheRobotLeaves) {
    Profile().BuddyHead = "mekko_robot1_head";
    Profile().BuddyBody = "mekko_robot1_body";
    Profile().BuddyLegs = "mekko_robot1_legs";
    Profile().BuddyHeadColor = engine::Color(0.9F, 0.2F, 0.1F);
    Load({"mekko_robot1_head"});
    const auto blueprint = [] {
        const Users::User& child = Profile();
        EXPECT_EQ(child.BuiltRobots.size(), 5U);
        return child.BuiltRobots.empty() ? Users::User::RobotBlueprint{} : child.BuiltRobots[0];
    };

    Open();
    Step(3);
    EXPECT_EQ(blueprint().Head, "mekko_robot1_head") << "the visit's start saves the box";
    EXPECT_EQ(blueprint().Legs, "mekko_robot1_legs");
    EXPECT_EQ(blueprint().HeadColor, engine::Color(0.9F, 0.2F, 0.1F));

    manager->AnimateOut();
    Fire("UnloadBuddy");
    Step(3);
    EXPECT_EQ(blueprint().Head, "") << "the box the robot left is saved empty";
    EXPECT_EQ(Profile().BuddyHead, "mekko_robot1_head");
    EXPECT_EQ(Profile().BuddyHeadColor, engine::Color(0.9F, 0.2F, 0.1F));
    Step(8);
    ASSERT_TRUE(robot->IsEnabled());

    Open();
    Step(3);
    EXPECT_EQ(blueprint().Head, "mekko_robot1_head");
    EXPECT_EQ(blueprint().HeadColor, engine::Color(0.9F, 0.2F, 0.1F));
}

// A part let go nearer than AttachIfCloserThan to the model's origin goes onto the model; at that
// distance or further it glides back into its compartment.
TEST_F(Workshop, ADroppedPartSnapsInOnlyWithinReach) {
    struct Case {
        float Distance;
        bool Snaps;
    };
    for (const Case c : {Case{0.49F, true}, Case{0.5F, false}}) {
        SCOPED_TRACE(c.Distance);
        Load({"mekko_robot1_legs"});
        Open();
        Step(3);
        RobotPartsShelf& shelf = Shelf("mekko_robot1_legs");
        RobotPart* part = shelf.Part();
        ASSERT_NE(part, nullptr);
        part->GetTransform().SetPosition(BoxModel().GetTransform().Position() +
                                         glm::vec3(c.Distance, 0.0F, 0.0F));
        manager->EndDrag(*part, shelf);
        Step(3);

        EXPECT_EQ(BoxModel().GetPart(PartType::Legs) == part, c.Snaps);
        if (c.Snaps) {
            EXPECT_NEAR(part->GetTransform().LocalScale().x, 1.0F, 1e-4F)
                << "a part stands at its own size within a model shown at half size";
        }
        EXPECT_EQ(part->GetTransform().IsChildOf(*shelf.SpawnTarget), !c.Snaps);
        Unload();
    }
}

// A head dropped on a robot that has one takes its place: the old head goes, and the shelf shows
// a fresh copy of the dropped one.
TEST_F(Workshop, ADroppedHeadReplacesTheRobotsHead) {
    Profile().BuddyHead = "mekko_robot1_head";
    Profile().UnlockedRobotParts.push_back("mekko_robot2_head");
    Load({"mekko_robot2_head"});
    Open();
    Step(3);
    const engine::Ref<RobotPart> old(*BoxModel().GetPart(PartType::Head));
    RobotPartsShelf& shelf = Shelf("mekko_robot2_head");
    RobotPart* dropped = shelf.Part();
    ASSERT_NE(dropped, nullptr);
    dropped->GetTransform().SetPosition(BoxModel().GetTransform().Position());
    manager->EndDrag(*dropped, shelf);
    Step(3);
    EXPECT_FALSE(old) << "the old head is destroyed";
    EXPECT_EQ(BoxModel().GetPart(PartType::Head), dropped);
    ASSERT_NE(shelf.Part(), nullptr);
    EXPECT_NE(shelf.Part(), dropped);
    EXPECT_EQ(shelf.Part()->PartId(), "mekko_robot2_head");
}

// The buttons' looks follow the boxes every frame: next opens once every box up to the current one
// holds a complete robot, and not on the last box; previous on any box but the first; close with a
// complete robot in front.
TEST_F(Workshop, TheButtonsShowWhetherTheyWouldWork) {
    const Users::User::RobotBlueprint complete{"mekko_robot1_head",    "mekko_robot1_body",
                                               "mekko_robot1_legs",    engine::Color::Red(),
                                               engine::Color::Green(), engine::Color::Blue()};
    struct Case {
        int Complete;  // boxes 0 .. Complete-1 hold complete robots
        int Current;
        const char* Looks;  // next, previous, close
    };
    for (const Case c : {Case{2, 2, "-+-"}, Case{2, 1, "+++"}, Case{5, 4, "-++"}, Case{1, 0, "+-+"},
                         Case{0, 0, "---"}}) {
        SCOPED_TRACE(std::to_string(c.Complete) + " complete, box " + std::to_string(c.Current));
        Profile().BuiltRobots.assign(static_cast<std::size_t>(c.Complete), complete);
        Profile().LastOpenRobotBox = c.Current;
        Load({});
        Step();
        EXPECT_EQ(Boxes().CurrentBox(), c.Current);
        EXPECT_EQ(Looks(), c.Looks);
        Unload();
    }
}

// What a shelf shows: an unlocked part, scaled down to the compartment when it is larger and
// standing on its floor; a locked part's ghost, which cannot be dragged; nothing for a locked
// part without a ghost.
TEST_F(Workshop, AShelfShowsUnlockedPartsFittedAndLockedOnesAsGhosts) {
    AddTemplate("test_locked_legs", R"({"name": "test_locked_legs",
      "components": [{"type": "engine.render.MeshFilter", "Model": "models/robot1_legs.obj"},
                     {"type": "engine.render.MeshRenderer", "Materials": ["RobotPart"]},
                     {"type": "Pim.RobotPart", "Type": "Legs"}]})");
    Load({"mekko_robot1_head", "mekko_robot2_head", "test_locked_legs"});
    menu->SetInputEnabled(true);

    RobotPartsShelf& unlocked = Shelf("mekko_robot1_head");
    ASSERT_NE(unlocked.Part(), nullptr);
    engine::Transform& head = unlocked.Part()->GetTransform();
    EXPECT_TRUE(head.IsChildOf(*unlocked.SpawnTarget));
    const glm::vec3 size = GenerateLocalBounds(head).Size();
    const float largest = std::max({size.x, size.y, size.z});
    const float expected = std::min(1.0F, 1.0F / largest);
    EXPECT_NEAR(head.LocalScale().x, expected, 1e-4F);
    const engine::Bounds world = unlocked.Part()->GenerateBounds();
    EXPECT_NEAR(head.Position().y + world.Min().y * head.LocalScale().y,
                unlocked.SpawnTarget->Position().y - 0.5F, 1e-3F)
        << "the part stands on the compartment's floor";

    RobotPartsShelf& ghost = Shelf("mekko_robot2_head");
    EXPECT_EQ(ghost.Part(), nullptr);
    ASSERT_NE(ghost.Shown(), nullptr);
    EXPECT_EQ(ghost.Shown()->Name(), "mekko_robot2_head_ghost");
    EXPECT_FALSE(ghost.StartDragging());

    RobotPartsShelf& empty = Shelf("test_locked_legs");
    EXPECT_EQ(empty.Shown(), nullptr);
    EXPECT_EQ(empty.Part(), nullptr);
    EXPECT_FALSE(empty.StartDragging());
    EXPECT_FALSE(Draggable::CurrentlyDragging);
}

// A fit asked for while another runs is ignored, completion and all.
TEST_F(Workshop, ASecondFitWhileOneRunsIsIgnored) {
    Load({"mekko_robot1_head"});
    RobotPartsShelf& shelf = Shelf("mekko_robot1_head");
    RobotPart* part = shelf.Part();
    ASSERT_NE(part, nullptr);
    engine::Transform& head = part->GetTransform();
    head.SetParent(nullptr);
    head.SetPosition(glm::vec3(0.0F, 3.0F, 0.0F));
    int finished = 0;
    const CurveAndDuration second{std::nullopt, 0.5F};
    shelf.FitInBox(head, part->Bounds(), second, [&finished] { ++finished; });
    EXPECT_TRUE(shelf.Fitting());
    shelf.FitInBox(head, part->Bounds(), second, [&finished] { finished += 10; });
    Step(3);
    EXPECT_FALSE(shelf.Fitting());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(head.IsChildOf(*shelf.SpawnTarget));
}

// A highlighted part stays highlighted across rebuilds until the child drags it; the shelf of the
// focus part is centred five frames after the rebuild.
TEST_F(Workshop, DraggingAHighlightedPartClearsItsHighlightForGood) {
    Load({"mekko_robot1_head", "mekko_robot1_body"});
    menu->HighlightPart("mekko_robot1_body");
    menu->Reload();
    Step();
    EXPECT_TRUE(Shelf("mekko_robot1_body").Highlighted());
    EXPECT_FALSE(Shelf("mekko_robot1_head").Highlighted());
    menu->Reload();
    Step();
    EXPECT_TRUE(Shelf("mekko_robot1_body").Highlighted());

    menu->SetInputEnabled(true);
    ASSERT_TRUE(DragPart(Shelf("mekko_robot1_body"), glm::vec3(-3.0F, 3.0F, 0.0F)));
    EXPECT_TRUE(RobotPartsMenu::Highlights().empty());
    menu->Reload();
    Step();
    EXPECT_FALSE(Shelf("mekko_robot1_body").Highlighted());
}

// Twelve shelves that take 4 ms each are built three a frame, since a frame stops making
// shelves once more than 10 ms have gone into them; FinishReloading has the rest made at once.
// The shelf of the focus part is centred five frames after the rebuild ends.
TEST_F(Workshop, ARebuildIsSpreadOverFramesUntilAskedToFinish) {
    engine::TypeRegistry::Instance().Register<SlowToBuild>();
    SlowToBuild::Clock = &Clock();
    AddTemplate("SlowShelf", R"({"name": "SlowShelf",
      "components": [{"type": "engine.ui.RectTransform", "SizeDelta": [100, 50]},
                     {"type": "Test.SlowToBuild"},
                     {"type": "Pim.RobotPartsShelf", "SpawnTarget": {"ref": "SlowShelf/Box"}}],
      "children": [{"name": "Box"}]})");
    std::vector<std::string> twelve;
    for (int robot = 1; robot <= 4; ++robot) {
        for (const char* part : {"head", "body", "legs"}) {
            twelve.push_back("mekko_robot" + std::to_string(robot) + "_" + part);
        }
    }
    Load({});
    menu->RobotParts = twelve;
    menu->ShelfPrefab = "SlowShelf";
    menu->HighlightPart("mekko_robot4_legs");

    menu->Reload();
    EXPECT_EQ(menu->Shelves().size(), 3U);
    EXPECT_TRUE(menu->Reloading());
    Step();
    EXPECT_EQ(menu->Shelves().size(), 6U);
    menu->FinishReloading();
    Step();
    EXPECT_EQ(menu->Shelves().size(), 12U);
    EXPECT_FALSE(menu->Reloading());

    auto* content = menu->Scroll->Content.Get();
    const float before = content->AnchoredPosition.y;
    Step(4);
    EXPECT_EQ(content->AnchoredPosition.y, before) << "four frames after the rebuild";
    Step();
    const auto* last = menu->ShelfOf("mekko_robot4_legs")
                           ->GetGameObject()
                           .GetComponent<engine::ui::RectTransform>();
    EXPECT_EQ(
        content->AnchoredPosition.y,
        -(last->AnchoredPosition.y +
          0.5F *
              menu->Scroll->GetGameObject().GetComponent<engine::ui::RectTransform>()->Size().y));
    SlowToBuild::Clock = nullptr;
}

// Paint reaches the model through the bench: the part nearest the drop takes the colour, on its
// own material copy.
TEST_F(Workshop, PaintDroppedOnTheRobotTintsThePartUnderIt) {
    Profile().BuddyHead = "mekko_robot1_head";
    Profile().BuddyBody = "mekko_robot1_body";
    Profile().BuddyLegs = "mekko_robot1_legs";
    Load({});
    Open();
    Step(3);
    engine::Component* found = FindPaintBench(*engine::FindByName("Parts"));
    auto* bench = dynamic_cast<IPaintBench*>(found);
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(bench->RobotOrigin().has_value());
    RobotPart* head = BoxModel().GetPart(PartType::Head);
    // The paint lands on the crown of the head, well above its bone.
    const glm::vec3 top = BoxModel().TopBone->Position();
    const glm::vec3 drop = top + 3.0F * (top - BoxModel().MidBone->Position());
    IPaintable* target = bench->ClosestPart(drop);
    ASSERT_NE(target, nullptr);
    target->SetColor(engine::Color::Red());

    EXPECT_EQ(head->Color, engine::Color::Red());
    EXPECT_NE(BoxModel().GetPart(PartType::Legs)->Color, engine::Color::Red());
}

// The debug unlock adds one locked part of the menu to the profile and rebuilds the shelves, so it
// can be dragged; with every part unlocked it does nothing.
TEST_F(Workshop, TheDebugUnlockMakesOneLockedPartDraggable) {
    Load({"mekko_robot1_head", "mekko_robot2_head"});
    engine::GameObject::Create("Debug").AddComponent<DebugUnlockRandomPart>().UnlockRandomPart();
    Step();
    EXPECT_EQ(Profile().UnlockedRobotParts.back(), "mekko_robot2_head");
    EXPECT_NE(Shelf("mekko_robot2_head").Part(), nullptr);
    const std::size_t unlocked = Profile().UnlockedRobotParts.size();
    engine::FindByName("Debug")->GetComponent<DebugUnlockRandomPart>()->UnlockRandomPart();
    EXPECT_EQ(Profile().UnlockedRobotParts.size(), unlocked);
}

// Without a robot in the scene the visit does not start, with the error, and the box keeps its
// own model.
TEST_F(Workshop, LoadBuddyWithoutARobotIsReported) {
    Load({});
    RobotModel* own = &BoxModel();
    robot->GetGameObject().SetActive(false);
    Fire("LoadBuddy");
    EXPECT_EQ(Messages(engine::LogLevel::Error).back(),
              "[Workshop:Pim.RobotBuildManager] Couldn't find a robot in the scene");
    EXPECT_EQ(&BoxModel(), own);
    EXPECT_EQ(manager->VisitingRobot(), nullptr);
}

}  // namespace
}  // namespace Pim::Robots::testing

namespace Pim::Robots::testing {
namespace {

// The shelf as the menu room lays it out: a list 268 units high of shelves 60 high, 4 apart,
// the first 14 below the top (their middles 44, 108, 172, ... down); a shelf's compartment is
// what its visibility switches. A shelf shows while its middle is within the visible part of the
// list, so no part hangs above or below it.
TEST_F(Workshop, ShelvesShowWhileTheirMiddleIsInTheList) {
    AddTemplate("ListShelf", R"({"name": "ListShelf", "components": [
        {"type": "engine.ui.RectTransform", "SizeDelta": [80, 60]},
        {"type": "Pim.RobotPartsShelf", "SpawnTarget": {"ref": "ListShelf/Compartment"},
         "VisibleObjects": [{"ref": "ListShelf/Compartment"}]}],
      "children": [{"name": "Compartment"}]})");
    std::string parts;
    for (int robot = 1; robot <= 4; ++robot) {
        for (const char* slot : {"head", "body", "legs"}) {
            parts += std::string(parts.empty() ? "" : ", ") + "\"mekko_robot" +
                     std::to_string(robot) + "_" + slot + "\"";
        }
    }
    LoadScene(R"({"objects": [{"name": "Shelf", "components": [
        {"type": "engine.ui.Canvas", "RenderMode": "WorldSpace", "ScaleFactor": 2},
        {"type": "engine.ui.RectTransform", "SizeDelta": [90, 268]},
        {"type": "engine.ui.ScrollView", "Horizontal": false, "Content": {"ref": "Shelf/Content"}},
        {"type": "Pim.RobotPartsMenu", "ShelfPrefab": "ListShelf", "RobotParts": [)" +
              parts + R"(], "Scroll": {"ref": "Shelf:engine.ui.ScrollView"}}],
      "children": [{"name": "Content", "components": [
        {"type": "engine.ui.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [1, 1],
         "Pivot": [0.5, 1], "SizeDelta": [0, 0]},
        {"type": "engine.ui.VerticalLayoutGroup", "Spacing": 4, "FitContentSize": true,
         "Padding": {"Left": 5, "Right": 5, "Top": 14, "Bottom": 5}}]}]}]})");
    auto* list = engine::FindByName("Shelf")->GetComponent<RobotPartsMenu>();
    list->FinishReloading();
    Step(2);
    auto* content = engine::FindByName("Content")->GetComponent<engine::ui::RectTransform>();
    const auto shown = [&] {
        std::string marks;
        for (int robot = 1; robot <= 4; ++robot) {
            for (const char* slot : {"head", "body", "legs"}) {
                RobotPartsShelf* shelf =
                    list->ShelfOf("mekko_robot" + std::to_string(robot) + "_" + slot);
                marks += shelf != nullptr && shelf->SpawnTarget->GetGameObject().ActiveSelf() ? "+"
                                                                                              : "-";
            }
        }
        return marks;
    };
    struct Row {
        const char* name;
        float scrolled;  // the content's anchored y: how far the list is scrolled down
        const char* expected;
    };
    const Row rows[] = {
        {"at rest: the four shelves in view", 0.0F, "++++--------"},
        {"a nudge: the fifth shelf's edge shows, its middle does not", 10.0F, "++++--------"},
        {"four shelves down: those scrolled past are off", 256.0F, "----++++----"},
        {"a middle exactly on the lower edge still shows", 32.0F, "+++++-------"},
        {"at the end", 512.0F, "--------++++"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        content->AnchoredPosition.y = row.scrolled;
        Step();
        EXPECT_EQ(shown(), row.expected);
    }
}

}  // namespace
}  // namespace Pim::Robots::testing
