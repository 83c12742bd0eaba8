/*
 * Plays animations frame by frame and checks the value applied in a frame, the value at the end
 * and the completion call. A test starts a routine on owner, moves time on with Step and then
 * looks at the transform or at the story that Tell has collected and TakeStory returns. Without a
 * delay the first update happens inside the starting call, so a one-second animation ends on the
 * fourth step. Later tests disturb a running animation by stopping time, disabling its owner or
 * destroying what it animates.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Rotation.h"
#include "game/framework/AnimationExtensions.h"
#include "game/framework/CurveAndDuration.h"
#include "tests/game/framework/FrameworkFixture.h"

namespace Pim::Testing {
namespace {

using Story = std::vector<std::string>;
namespace Anim = Utils::AnimationExtensions;

std::string Number(float value) {
    return Utils::FormatNumber(value);
}

// A curve through (0, 0), (0.5, 1.2) and (1, 1): it overshoots the target halfway.
engine::AnimationCurve Overshoot() {
    return engine::AnimationCurve(
        {{0.0F, 0.0F, 0.0F, 0.0F}, {0.5F, 1.2F, 0.0F, 0.0F}, {1.0F, 1.0F, 0.0F, 0.0F}});
}

// Frames are 0.25 s, so a one-second animation sees elapsed 0, 0.25, 0.5, 0.75 and then 1.
class AnimationRoutines : public FrameworkFixture {
protected:
    // Must be declared before mover, which is initialised from it; members are set up in the order
    // of their declaration.
    Probe& owner = MakeOn("Mover");
    engine::Transform& mover = owner.GetTransform();

    Utils::UpdateFunction Record() {
        return [this](float t) { Tell("update " + Number(t)); };
    }
    Utils::CompletionFunction Done() {
        return [this] { Tell("done"); };
    }
};

TEST_F(AnimationRoutines, BasicRoutineStartsAtZeroAndEndsOnceOnTheCurveAtOne) {
    struct Row {
        const char* name;
        std::optional<engine::AnimationCurve> curve;
        Story expected;  // "frames since the start: what happened"
    };
    // The ease-in-out values follow 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625. In
    // the last row the curve ends at 2, so the final update must apply 2 and not a fixed 1.
    const std::vector<Row> rows{
        {"ease in and out",
         engine::AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F),
         {"0: 0", "1: 0.15625", "2: 0.5", "3: 0.84375", "4: 1", "4: done"}},
        {"no curve is the plain progress",
         std::nullopt,
         {"0: 0", "1: 0.25", "2: 0.5", "3: 0.75", "4: 1", "4: done"}},
        {"a curve that ends elsewhere ends there",
         engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 2.0F),
         {"0: 0", "1: 0.5", "2: 1", "3: 1.5", "4: 2", "4: done"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one engine whose frame count goes on rising, so frames are told relative
        // to the start of the row.
        const auto startFrame = GetEngine().Time().FrameCount();
        Story story;
        const auto note = [&](const std::string& what) {
            story.push_back(std::to_string(GetEngine().Time().FrameCount() - startFrame) + ": " +
                            what);
        };
        // Points into the row, which outlives the steps below; a pointer to a copy made in this
        // loop would need the same care.
        const engine::AnimationCurve* curve = row.curve ? &*row.curve : nullptr;
        owner.StartRoutine(Anim::AnimationCoroutine([&](float t) { note(Number(t)); }, 1.0F, curve,
                                                    [&] { note("done"); }));
        // Two frames more than the animation takes, so a second completion or a late update would
        // show. The routine must also be over before story goes out of scope, since its callbacks
        // hold references to it.
        Step(6);
        EXPECT_EQ(story, row.expected);
    }
}

TEST_F(AnimationRoutines, DelayedRoutineWaitsThenUpdatesUpToAndIncludingTheDuration) {
    // The delay takes two frames. Elapsed is then 0 in frame 2, 0.25 in frame 3 (progress 0.5) and
    // 0.5 in frame 4 (progress 1); the closing update and the completion follow in frame 5.
    owner.StartRoutine(Anim::AnimationCoroutine(Record(), 0.5F, nullptr, Done(), 0.5F));
    Step(6);

    // elapsed 0.5 still counts as a regular step (<=), so 1 is applied twice, a frame apart.
    EXPECT_EQ(TakeStory(), (Story{"frame 2: update 0", "frame 3: update 0.5", "frame 4: update 1",
                                  "frame 5: update 1", "frame 5: done"}));
}

TEST_F(AnimationRoutines, ZeroOrNegativeDurationFinishesInsideTheStartingCall) {
    // No Step follows: all three forms, the one with a delay of zero included, must apply 1 and
    // complete before they return, which is why "started" comes last.
    owner.Animate(Record(), CurveAndDuration::Instant(), Done());
    owner.Animate(Record(), -1.0F, nullptr, Done());
    owner.StartRoutine(Anim::AnimationCoroutine(Record(), 0.0F, nullptr, Done(), 0.0F));
    Tell("started");

    EXPECT_EQ(TakeStory(),
              (Story{"frame 0: update 1", "frame 0: done", "frame 0: update 1", "frame 0: done",
                     "frame 0: update 1", "frame 0: done", "frame 0: started"}));
}

TEST_F(AnimationRoutines, AnOvershootingCurveCarriesTheTransformPastItsTargetAndLandsOnIt) {
    const CurveAndDuration overshoot(Overshoot(), 1.0F);
    owner.AnimatePosition(glm::vec3(10.0F, 0.0F, 0.0F), &overshoot);
    // Two frames bring elapsed to 0.5, where the curve gives 1.2, and 0 + 1.2 × 10 = 12. The
    // interpolation must therefore not limit its factor to 1.
    Step(2);
    EXPECT_FLOAT_EQ(mover.Position().x, 12.0F) << "20 % beyond the target halfway";

    Step(2);
    EXPECT_EQ(mover.Position(), glm::vec3(10.0F, 0.0F, 0.0F));
}

TEST_F(AnimationRoutines, StartValuesAreTakenWhenTheRoutineIsBuilt) {
    mover.SetPosition({1.0F, 0.0F, 0.0F});
    engine::Routine routine = Anim::AnimatePosition(mover, glm::vec3(5.0F, 0.0F, 0.0F));
    // If the start were read at the first update instead, the animation would begin at 100.
    mover.SetPosition({100.0F, 0.0F, 0.0F});

    owner.StartRoutine(std::move(routine));
    EXPECT_EQ(mover.Position(), glm::vec3(1.0F, 0.0F, 0.0F)) << "the first update is at t = 0";
}

TEST_F(AnimationRoutines, OneCoordinateMovesAndTheOtherTwoFollowWhateverElseMovesThem) {
    mover.SetPosition({2.0F, 7.0F, 1.0F});
    // Without a curve x moves by plain progress: 2 + 3 × 0.25 = 2.75, then 3.5, 4.25 and 5. These
    // values are exact in binary, so the vectors can be compared for equality.
    const CurveAndDuration linear(std::nullopt, 1.0F);
    owner.AnimatePositionX(5.0F, &linear);
    std::vector<glm::vec3> seen{mover.Position()};
    for (int frame = 1; frame <= 4; ++frame) {
        // Something else lifts the object between frames.
        glm::vec3 lifted = mover.Position();
        lifted.y += 1.0F;
        // The update must read y and z afresh in each frame. Writing back the y from the start
        // would undo the lift and leave 7 in each entry.
        mover.SetPosition(lifted);
        Step();
        seen.push_back(mover.Position());
    }

    EXPECT_EQ(seen, (std::vector<glm::vec3>{{2.0F, 7.0F, 1.0F},
                                            {2.75F, 8.0F, 1.0F},
                                            {3.5F, 9.0F, 1.0F},
                                            {4.25F, 10.0F, 1.0F},
                                            {5.0F, 11.0F, 1.0F}}));
}

TEST_F(AnimationRoutines, FollowingAMovingTargetEndsExactlyOnIt) {
    engine::Transform& target = engine::GameObject::Create("Target").GetTransform();
    target.SetPosition({4.0F, 0.0F, 0.0F});
    owner.AnimatePosition(target);
    for (int frame = 1; frame <= 4; ++frame) {
        // The target moves before each step, by amounts that have no exact binary form. A blend
        // that adds a difference to the start could end a rounding error away, but the check asks
        // for the target's exact position in the last frame.
        target.SetPosition(target.Position() + glm::vec3(0.3F, 0.7F, -0.1F));
        Step();
    }
    EXPECT_EQ(mover.Position(), target.Position());
}

TEST_F(AnimationRoutines, RotationsScaleAndLocalPositionReachTheirTargets) {
    engine::Transform& parent = engine::GameObject::Create("Parent").GetTransform();
    parent.SetPosition({0.0F, 3.0F, 0.0F});
    // The parent stands 3 units up so that local and world positions differ: local (1, 1, 1) has
    // to come out as world (1, 4, 1).
    mover.SetParent(&parent);
    engine::Transform& facing = engine::GameObject::Create("Facing").GetTransform();
    facing.SetRotation(engine::math::AngleAxis(30.0F, {0.0F, 1.0F, 0.0F}));
    const glm::quat quarterTurn = engine::math::AngleAxis(90.0F, {0.0F, 0.0F, 1.0F});

    owner.AnimateLocalPosition({1.0F, 1.0F, 1.0F});
    owner.AnimateLocalScale({2.0F, 2.0F, 2.0F});
    owner.AnimateLocalRotation(quarterTurn);
    Step(2);
    EXPECT_NEAR(engine::math::Angle(mover.LocalRotation(), quarterTurn), 45.0F, 1e-3F)
        << "halfway by the ease-in-out curve";
    Step(2);

    EXPECT_EQ(mover.LocalPosition(), glm::vec3(1.0F, 1.0F, 1.0F));
    EXPECT_NEAR(glm::distance(mover.Position(), glm::vec3(1.0F, 4.0F, 1.0F)), 0.0F, 1e-5F);
    EXPECT_EQ(mover.LocalScale(), glm::vec3(2.0F, 2.0F, 2.0F));
    EXPECT_NEAR(engine::math::Angle(mover.LocalRotation(), quarterTurn), 0.0F, 1e-3F);

    // The local rotation has finished by now, so two routines do not write the rotation at once.
    // This one takes its goal from another transform and is checked in world space.
    owner.AnimateRotation(facing);
    Step(4);
    EXPECT_NEAR(engine::math::Angle(mover.Rotation(), facing.Rotation()), 0.0F, 1e-3F);
}

TEST_F(AnimationRoutines, ATimeScaleOfZeroHoldsTheAnimation) {
    owner.StartRoutine(Anim::AnimationCoroutine(Record(), 1.0F, nullptr, Done()));
    Step();
    // Elapsed stands at 0.25 while the scale is 0, but the routine still runs and applies the same
    // value again in frames 2 to 4. Frame 5 carries on with 0.5.
    GetEngine().Time().SetTimeScale(0.0);
    Step(3);
    GetEngine().Time().SetTimeScale(1.0);
    Step(3);

    EXPECT_EQ(TakeStory(),
              (Story{"frame 0: update 0", "frame 1: update 0.25", "frame 2: update 0.25",
                     "frame 3: update 0.25", "frame 4: update 0.25", "frame 5: update 0.5",
                     "frame 6: update 0.75", "frame 7: update 1", "frame 7: done"}));
}

TEST_F(AnimationRoutines, DisablingTheOwnerEndsTheAnimationWithoutItsCompletion) {
    owner.AnimatePosition(glm::vec3(8.0F, 0.0F, 0.0F), nullptr, Done());
    Step(2);
    const glm::vec3 halfway = mover.Position();
    // Disabling ends the routine for good, and enabling does not bring it back. Had it merely
    // paused, the four steps below would have taken the object to its target and called the
    // completion.
    owner.SetEnabled(false);
    owner.SetEnabled(true);
    Step(4);

    EXPECT_EQ(mover.Position(), halfway);
    EXPECT_TRUE(TakeStory().empty());
}

TEST_F(AnimationRoutines, AnAnimatedTransformThatDiesIsLeftAloneAndTheRoutineCompletes) {
    engine::GameObject& part = engine::GameObject::Create("Part");
    owner.StartRoutine(
        Anim::AnimateLocalScale(part.GetTransform(), glm::vec3(3.0F), nullptr, Done()));
    Step();
    // The routine runs on owner, so it survives the death of part. It no longer touches the scale
    // but keeps counting time, and completes in frame 4 as it would have otherwise.
    engine::DestroyImmediate(part);
    Step(3);

    EXPECT_EQ(TakeStory(), Story{"frame 4: done"});
}

// A label with a colour, as the user interface's text offers it.
class Label : public engine::Component {
public:
    // The colour is private, so an animation has to go through this getter and the setter below.
    engine::Color GetColor() const { return color; }
    void SetColor(const engine::Color& value) { color = value; }

private:
    engine::Color color = engine::Color::White();
};

TEST_F(AnimationRoutines, ColourFadesComponentByComponentAfterItsDelay) {
    Label& label = owner.GetGameObject().AddComponent<Label>();
    owner.StartRoutine(Anim::AnimateColor(label, engine::Color(0.0F, 0.5F, 1.0F, 0.0F), 0.5F,
                                          nullptr, Done(), 0.25F));
    EXPECT_EQ(label.GetColor(), engine::Color::White()) << "still waiting for its delay";
    // The delay uses up the first frame. In the second, elapsed is 0.25 of 0.5 s, so each
    // component is halfway from white: red 1 to 0 gives 0.5, and green 1 to 0.5 gives 0.75.
    Step(2);
    EXPECT_EQ(label.GetColor(), engine::Color(0.5F, 0.75F, 1.0F, 0.5F));
    Step(2);
    EXPECT_EQ(label.GetColor(), engine::Color(0.0F, 0.5F, 1.0F, 0.0F));
    EXPECT_EQ(TakeStory(), Story{"frame 4: done"});
}

}  // namespace
}  // namespace Pim::Testing
