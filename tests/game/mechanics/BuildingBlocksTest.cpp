/*
 * Runs laser beams, filling scales, breakables, tile grids and two marker components in small
 * scenes written as text. A test loads its scene through the fixture, steps the engine by hand and
 * reads the result back from the components. Events are wired in the scene text to named
 * listeners, whose lines gather in one log that Heard returns, so the tests can check both the
 * count and the order of events. Tests that run through a table of cases clear the scene before
 * loading the next one.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics2d/Body2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTypes.h"
#include "game/mechanics/Breakable.h"
#include "game/mechanics/GridMap.h"
#include "game/mechanics/Laser.h"
#include "game/mechanics/LevelBlocks.h"
#include "game/mechanics/Scale.h"
#include "tests/game/mechanics/MechanicsFixture.h"

namespace Pim {
namespace {

using engine::physics2d::Body2D;
using ::testing::ElementsAre;
using Testing::ExpectNear;
using Testing::Heard;
using Testing::HeardBy;
using ::testing::IsEmpty;
using Testing::Listeners;
using Testing::MechanicsFixture;

// Turns gravity off, so that any speed a robot shows comes from the beam. The render types are
// registered because the scene text names the line renderer.
class Lasers : public MechanicsFixture {
public:
    Lasers() {
        engine::render::RegisterRenderTypes(engine::TypeRegistry::Instance());
        World().SetGravity({0.0F, 0.0F});
    }
};

// A beam along +x from the origin; robots on layer 9 stand in it at x = 3, their centres a
// little off the beam's line.
std::string LaserScene(const std::string& more) {
    // CharacterLayers is a bit mask: 512 is 1 shifted left by 9, which picks out layer 9, where
    // the robots are. Text passed in more follows the listeners and must begin with a comma.
    return R"({"name": "Laser", "components": [
      {"type": "engine.render.LineRenderer"},
      {"type": "Pim.Laser", "CharacterLayers": 512, "ShockSpeed": 4,
       "OnHitCharacter": )" +
           HeardBy("Log") + R"(}]})" + Listeners({"Log"}) + more;
}

// The text starts with a comma because it is appended to a list of objects. With a radius of 0.5,
// a robot whose centre is 0.3 off the line still reaches across the beam.
std::string Robot(const std::string& name, const float y) {
    return R"(, {"name": ")" + name + R"(", "layer": 9, "transform": {"position": [3, )" +
           std::to_string(y) + R"(]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.CircleCollider2D", "Radius": 0.5}]})";
}

TEST_F(Lasers, ACharacterIsThrownAwayFromTheBeamOnItsOwnSide) {
    struct Row {
        const char* name;
        float y;
        float speed;  // upwards
    };
    // The throw follows the side the centre is on, at the scene's ShockSpeed of 4: up for 0.3,
    // down for -0.3. For both, the beam meets the circle at 3 - sqrt(0.25 - 0.09) = 2.6.
    for (const Row row : {Row{"above", 0.3F, 4.0F}, Row{"below", -0.3F, -4.0F}}) {
        SCOPED_TRACE(row.name);
        // Without this the robot of the first row would still stand at x = 3 when the second is
        // loaded.
        ClearScene();
        Load(LaserScene(Robot("Robot", row.y)));
        Step();
        auto& robot = Get<Body2D>("Robot");
        EXPECT_NEAR(robot.Velocity().x, 0.0F, 1e-4F);
        EXPECT_NEAR(robot.Velocity().y, row.speed, 1e-4F);
        EXPECT_FALSE(Heard().empty());
        // The beam ends on the robot's surface.
        EXPECT_NEAR(Get<Laser>("Laser").BeamEnd().x, 3.0F - std::sqrt(0.25F - row.y * row.y),
                    1e-2F);
    }
}

// The wall is centred at x = 2 and 0.2 wide, so the beam ends on its near face at 1.9 and never
// gets to the robot at x = 3.
TEST_F(Lasers, AWallBeforeTheCharacterStopsTheBeamAndNoOneIsThrown) {
    Load(LaserScene(Robot("Robot", 0.3F) + R"(, {"name": "Wall", "transform": {"position": [2, 0]},
      "components": [{"type": "engine.physics2d.BoxCollider2D", "Size": [0.2, 4]}]})"));
    Step(3);
    // Compared exactly: with gravity off and no shock, nothing changes the speed from zero.
    EXPECT_EQ(Get<Body2D>("Robot").Velocity().y, 0.0F);
    EXPECT_THAT(Heard(), IsEmpty());
    EXPECT_NEAR(Get<Laser>("Laser").BeamEnd().x, 1.9F, 1e-2F);
    const auto& line = Get<engine::render::LineRenderer>("Laser");
    // Guards the index below. The drawn line must end where the beam does, and as the laser stands
    // at the origin, its local and world x agree.
    ASSERT_EQ(line.Positions.size(), 2U);
    EXPECT_NEAR(line.Positions[1].x, 1.9F, 1e-2F);
}

// With nothing to hit, the beam ends at the range itself. The laser is at x = 0, so the end's x
// equals the range.
TEST_F(Lasers, WithNothingInTheWayTheBeamRunsItsFullRange) {
    Load(LaserScene(""));
    Step(2);
    EXPECT_NEAR(Get<Laser>("Laser").BeamEnd().x, Laser::RANGE, 1e-3F);
}

// Gravity is off, so the pan's stretch is set by the tests alone. The Load here hides the
// fixture's Load of scene text, which has to be called with its class name.
class Scales : public MechanicsFixture {
public:
    Scales() {
        engine::ui::RegisterUiTypes(engine::TypeRegistry::Instance());
        World().SetGravity({0.0F, 0.0F});
    }
    // Holds the pan still `stretch` below its spring's anchor for `seconds`, as a load would.
    void Load(const float stretch, const double seconds) {
        auto& pan = Get<Body2D>("Pan");
        // Adding 0.5 rounds to the nearest whole step; plain truncation could lose a step when the
        // division lands just under a whole number.
        const int steps = static_cast<int>(seconds / STEP + 0.5);
        for (int i = 0; i < steps; ++i) {
            // The pan is put back before each step, since the spring would otherwise pull it
            // towards its anchor at y = 2. Clearing the velocity keeps the speed of one step from
            // carrying into the next.
            pan.SetPosition({0.0F, 2.0F - stretch});
            pan.SetVelocity({0.0F, 0.0F});
            Step();
        }
    }
};

TEST_F(Scales, AScaleLoadedLongEnoughFillsUpOnceAndStaysFull) {
    // The joint's anchor is at the pan's own starting place, so the stretch given to Load is the
    // distance from it. The three images are separate objects that the scale refers to by name.
    MechanicsFixture::Load(R"({"name": "Pan", "transform": {"position": [0, 2]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [1, 0.1]},
      {"type": "engine.physics2d.SpringJoint2D", "ConnectedAnchor": [0, 2],
       "AutoConfigureDistance": false, "Distance": 0.05},
      {"type": "Pim.Scale", "Joint": {"ref": "Pan"}, "UnfilledSprite": "empty.png",
       "FillSprite": "full.png", "FillImage1": {"ref": "One"}, "FillImage2": {"ref": "Two"},
       "FillImage3": {"ref": "Three"}, "OnFillUp": )" +
                           HeardBy("Log") + R"(}]},
    {"name": "One", "components": [{"type": "engine.ui.Image"}]},
    {"name": "Two", "components": [{"type": "engine.ui.Image"}]},
    {"name": "Three", "components": [{"type": "engine.ui.Image"}]})" +
                           Listeners({"Log"}));
    auto& scale = Get<Scale>("Pan");
    // Reads the images afresh at each call, in the order they fill.
    const auto sprites = [&] {
        return Get<engine::ui::Image>("One").SpritePath + " " +
               Get<engine::ui::Image>("Two").SpritePath + " " +
               Get<engine::ui::Image>("Three").SpritePath;
    };
    // Held for 1.5 s, the load fills one image and not yet the second.
    Load(0.5F, 1.5);
    EXPECT_EQ(scale.Filled(), 1);
    EXPECT_EQ(sprites(), "full.png empty.png empty.png");
    // A stretch of 0.1 counts as unloaded, and a tenth of a second of it is enough to empty the
    // scale.
    Load(0.1F, 0.1);
    EXPECT_EQ(scale.Filled(), 0) << "unloaded before it was full";
    EXPECT_EQ(sprites(), "empty.png empty.png empty.png");
    // Counting starts again from zero, so this one stretch of 3.5 s has to fill all three images.
    Load(0.5F, 3.5);
    EXPECT_EQ(scale.Filled(), 3);
    EXPECT_EQ(sprites(), "full.png full.png full.png");
    // Much longer than the pause that emptied the scale before, yet the full scale must keep its
    // images.
    Load(0.1F, 1.0);
    EXPECT_EQ(scale.Filled(), 3) << "full is final";
    // One line for the whole test: neither the broken-off filling nor the unloading afterwards
    // raises the event.
    EXPECT_THAT(Heard(), ElementsAre("Log hears"));
}

using Breakables = MechanicsFixture;

// The rows bracket the rules: 4 is too weak and 6 is enough, a knock 0.5 s after another is
// ignored, and one 1.1 s after counts. In the second row the hard knock fails because the weak one
// before it has already started the dead time.
TEST_F(Breakables, OnlyImpactsOutsideTheDeadTimeCountAndAWeakOneStartsItToo) {
    // Times are counted from the start of the row, not from the knock before.
    struct Knock {
        double atSeconds;
        float impact;
    };
    // The level is the index of the stage left showing, so three stages end at 2. The heard lines
    // are compared in order: the last break raises the ordinary event first and then the final
    // one.
    struct Row {
        const char* name;
        int stages;
        std::vector<Knock> knocks;
        int level;
        std::vector<std::string> heard;
    };
    const std::vector<Row> rows = {
        {"two hard knocks half a second apart", 3, {{0.1, 6}, {0.6, 6}}, 1, {"Broke hears"}},
        {"a weak knock then a hard one", 3, {{0.1, 4}, {0.6, 6}}, 0, {}},
        {"hard knocks far apart, to the last stage",
         3,
         {{0.1, 6}, {1.2, 6}, {2.4, 9}},
         2,
         {"Broke hears", "Broke hears", "Final hears"}},
        {"a single stage never breaks", 1, {{0.1, 50}}, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ClearScene();
        std::string stages;
        std::string refs;
        // Builds two lists in step: the stage objects as children of the vase, and the references
        // to them in the same order, which is the order they break in.
        for (int i = 0; i < row.stages; ++i) {
            const std::string name = "Stage" + std::to_string(i);
            stages += std::string(i > 0 ? ", " : "") + R"({"name": ")" + name + R"("})";
            refs += std::string(i > 0 ? ", " : "") + R"({"ref": "Vase/)" + name + R"("})";
        }
        Load(R"({"name": "Vase", "children": [)" + stages + R"(], "components": [
          {"type": "Pim.Breakable", "BrokenLevels": [)" +
             refs + R"(], "OnBreakLevelIncreased": )" + HeardBy("Broke") + R"(, "OnFinalBreak": )" +
             HeardBy("Final") + "}]}" + Listeners({"Broke", "Final"}));
        auto& vase = Get<Breakable>("Vase");
        Step();
        const double start = GetEngine().Time().Time();
        for (const Knock& knock : row.knocks) {
            // The small tolerance keeps rounding in the summed frame times from costing one step
            // more.
            while (GetEngine().Time().Time() - start < knock.atSeconds - 1e-9) {
                Step();
            }
            // The impact is handed over directly, so its strength is exact and needs no real
            // collision.
            vase.OnImpact(knock.impact);
        }
        Step();
        EXPECT_EQ(vase.CurrentLevel(), row.level);
        EXPECT_EQ(Heard(), row.heard);
        for (int i = 0; i < row.stages; ++i) {
            // Checks all the stages, so a stage that was left on beside the current one would fail
            // too.
            EXPECT_EQ(Object("Vase/Stage" + std::to_string(i))->ActiveSelf(), i == row.level);
        }
    }
}

TEST_F(Breakables, TheNextStageAppearsWhereTheLastOneWas) {
    Load(R"({"name": "Vase", "children": [{"name": "Whole"}, {"name": "Cracked"}],
      "components": [{"type": "Pim.Breakable", "ImpactRequired": 1,
        "BrokenLevels": [{"ref": "Vase/Whole"}, {"ref": "Vase/Cracked"}]}]})");
    Step();
    // Moves the whole vase's stage within its parent, as physics might. The cracked stage still
    // has its own place at the origin, so the 2 and 1 below can't be there by chance.
    Object("Vase/Whole")->GetTransform().SetLocalPosition({2.0F, 1.0F, 0.0F});
    Step();
    Get<Breakable>("Vase").OnImpact(3.0F);
    // Read with no step after the impact: the place must be taken over within OnImpact itself.
    const glm::vec3 at = Object("Vase/Cracked")->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(at.x, 2.0F);
    EXPECT_FLOAT_EQ(at.y, 1.0F);
}

class Grids : public MechanicsFixture {
public:
    // A map of unit tiles in the given cells, each tile at its cell's position.
    void LoadTiles(const std::vector<std::pair<int, int>>& cells, const std::string& map = "") {
        // A tile's name is T followed by x and y, so cell 2 1 becomes T21. This stays unique for
        // single digits only: cells 1 11 and 11 1 would both be T111.
        std::string tiles;
        for (const auto& [x, y] : cells) {
            tiles += std::string(tiles.empty() ? "" : ", ") + R"({"name": "T)" + std::to_string(x) +
                     std::to_string(y) + R"(", "transform": {"position": [)" + std::to_string(x) +
                     ", " + std::to_string(y) + R"(]}, "components": [
              {"type": "Pim.GridTile", "BakableTile": true, "PositionX": )" +
                     std::to_string(x) + R"(, "PositionY": )" + std::to_string(y) + "}]}";
        }
        // The map text goes inside the GridMap component, so it must begin with a comma and hold
        // that component's own fields.
        Load(R"({"name": "Map", "components": [{"type": "Pim.GridMap")" + map +
             R"(}], "children": [)" + tiles + "]}");
    }
    engine::Transform& Tile(const std::string& name) {
        return Object("Map/" + name)->GetTransform();
    }
    // Baking switches tiles off, so the search has to include inactive ones and then count by each
    // tile's own flag.
    int ActiveTiles() {
        int count = 0;
        for (GridTile* tile :
             Object("Map")->GetComponentsInChildren<GridTile>(engine::IncludeInactive::Yes)) {
            count += tile->GetGameObject().ActiveSelf() ? 1 : 0;
        }
        return count;
    }
};

// The tile in the lowest corner stands for the block: it is scaled to 3 by 2 and moved to the
// middle, (0 + 2) / 2 = 1 and (0 + 1) / 2 = 0.5.
TEST_F(Grids, AThreeByTwoBlockBakesIntoOneTileAndUnbakesBackIntoSix) {
    LoadTiles({{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}});
    Step();
    auto& map = Get<GridMap>("Map");
    EXPECT_TRUE(map.Baked());
    EXPECT_EQ(ActiveTiles(), 1);
    ExpectNear(Tile("T00").LocalScale(), {3.0F, 2.0F, 1.0F});
    ExpectNear(Tile("T00").LocalPosition(), {1.0F, 0.5F, 0.0F});
    // Unbaking works at once, with no step in between, and must restore both scale and position.
    map.SetBaked(false);
    EXPECT_EQ(ActiveTiles(), 6);
    ExpectNear(Tile("T00").LocalScale(), {1.0F, 1.0F, 1.0F});
    ExpectNear(Tile("T00").LocalPosition(), {0.0F, 0.0F, 0.0F});
    ExpectNear(Tile("T21").LocalPosition(), {2.0F, 1.0F, 0.0F});
}

// Tiles are joined along the row first, so T00 takes in T10 and is centred at 0.5. The block can't
// grow upwards because cell 1 1 is empty, which leaves T01 by itself.
TEST_F(Grids, AnLShapeBakesIntoARowBlockAndATileAboveIt) {
    LoadTiles({{0, 0}, {1, 0}, {0, 1}});
    Step();
    EXPECT_EQ(ActiveTiles(), 2);
    ExpectNear(Tile("T00").LocalScale(), {2.0F, 1.0F, 1.0F});
    ExpectNear(Tile("T00").LocalPosition(), {0.5F, 0.0F, 0.0F});
    ExpectNear(Tile("T01").LocalScale(), {1.0F, 1.0F, 1.0F});
    EXPECT_FALSE(Object("Map/T10")->ActiveSelf());
}

// With three columns the valid cells are 0 to 2, so the tile in cell 3 is outside. Two tiles stay
// active: T00, which has taken in T10, and the untouched T30.
TEST_F(Grids, ATileOutsideTheGridIsReportedAndLeftAsItIs) {
    LoadTiles({{0, 0}, {1, 0}, {3, 0}}, R"(, "HorizontalTiles": 3, "VerticalTiles": 1)");
    Step();
    ASSERT_EQ(Warnings().size(), 1U);
    EXPECT_EQ(Warnings().front(),
              "[Map:Pim.GridMap] Tile T30 sits in cell 3 0 outside the grid; it is left out");
    EXPECT_EQ(ActiveTiles(), 2);
    ExpectNear(Tile("T30").LocalScale(), {1.0F, 1.0F, 1.0F});
}

using Blocks = MechanicsFixture;

// No step follows the load, so both components must have done their work by the time Load returns.
TEST_F(Blocks, CentreOfMassAndGroundHeightFollowTheirMarkers) {
    Load(R"({"name": "Cart", "transform": {"position": [5, 0]}, "components": [
      {"type": "engine.physics2d.Body2D"},
      {"type": "engine.physics2d.BoxCollider2D", "Size": [2, 1]}],
     "children": [{"name": "Weight", "transform": {"position": [0.5, -0.4]},
       "components": [{"type": "Pim.SetCenterOfMass"}]}]},
    {"name": "Ground", "components": [{"type": "Pim.GroundCollider",
      "ColliderTransform": {"ref": "Ground/Edge"}, "GroundColliderOffset": -0.25}],
     "children": [{"name": "Edge"}]})");
    // The centre is in the cart's own space: the cart stands at x = 5, but the marker's 0.5 is
    // expected and not 5.5. The box alone would give 0 and 0.
    const glm::vec2 centre = Get<Body2D>("Cart").CenterOfMass();
    EXPECT_NEAR(centre.x, 0.5F, 1e-5F);
    EXPECT_NEAR(centre.y, -0.4F, 1e-5F);
    // The edge has no position of its own in the scene, so the -0.25 comes from the offset.
    EXPECT_FLOAT_EQ(Object("Ground/Edge")->GetTransform().LocalPosition().y, -0.25F);
    EXPECT_FLOAT_EQ(Get<GroundCollider>("Ground").GroundColliderOffset(), -0.25F);
}

}  // namespace
}  // namespace Pim
