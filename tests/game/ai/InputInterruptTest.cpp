// A finger on a character, as the touch router delivers it: the receiver the interrupts add holds
// one finger at a time and starts the interrupt of each input kind; its ray reads released once
// the finger lifts.

#include <string>

#include <gtest/gtest.h>

#include "game/ai/AIInputReceiver.h"
#include "game/ai/CharacterAI.h"
#include "game/ai/InputReceivedInterrupt.h"
#include "tests/game/ai/AIFixture.h"

namespace Pim::AI {
namespace {

using Touch = testing::AIFixture;

const std::string TOUCHED = R"({"name": "Tumbo", "components": [
  {"type": "Pim.AI.CharacterAI", "DefaultState": {"ref": "Tumbo/Idle"}}], "children": [
  {"name": "Idle", "components": [{"type": "Test.Hold"}], "children": [
    {"name": "Picked", "components": [{"type": "Pim.AI.InputReceivedInterrupt",
      "RespondsToInputType": "Select", "CanInterruptSelf": true,
      "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Picked/Held"}}]}],
     "children": [{"name": "Held", "components": [{"type": "Test.Hold"}]}]},
    {"name": "Dragged", "components": [{"type": "Pim.AI.InputReceivedInterrupt",
      "RespondsToInputType": "Drag"}]},
    {"name": "Dropped", "components": [{"type": "Pim.AI.InputReceivedInterrupt",
      "RespondsToInputType": 2, "Transitions": [{"NextState": {"ref": "Tumbo/Idle/Dropped/Rest"}}]}],
     "children": [{"name": "Rest", "components": [{"type": "Test.Hold"}]}]}]}]})";

TEST_F(Touch, OneFingerAtATimeStartsTheInterruptOfEachInputKind) {
    Load(TOUCHED);
    Step(1);
    auto* receiver = Object("Tumbo").GetComponent<AIInputReceiver>();
    ASSERT_NE(receiver, nullptr) << "added by the interrupts";
    auto& character = Get<CharacterAI>("Tumbo");
    const engine::Ray down({0.0F, 0.0F, -10.0F}, {0.0F, 0.0F, 1.0F});

    receiver->Select(3, down);
    Step(3);
    EXPECT_EQ(character.CurrentInterrupt(), &Get<InputReceivedInterrupt>("Picked"));
    EXPECT_EQ(character.CurrentState()->ObjectName(), "Held");
    EXPECT_EQ(receiver->InputRay().Origin(), down.Origin());

    // Another finger neither selects nor drags nor lets go of the held one.
    const engine::Ray other({1.0F, 0.0F, -10.0F}, {0.0F, 0.0F, 1.0F});
    receiver->Select(4, other);
    receiver->Drag(4, other);
    receiver->Release(4);
    Step(3);
    EXPECT_EQ(character.CurrentState()->ObjectName(), "Held");
    EXPECT_EQ(receiver->TouchIndex(), 3);
    EXPECT_EQ(receiver->InputRay().Origin(), down.Origin());

    receiver->Drag(3, other);
    Step(3);
    EXPECT_EQ(character.CurrentInterrupt(), &Get<InputReceivedInterrupt>("Dragged"));
    EXPECT_EQ(receiver->InputRay().Origin(), other.Origin());

    receiver->Release(3);
    Step(3);
    EXPECT_EQ(character.CurrentInterrupt(), &Get<InputReceivedInterrupt>("Dropped"));
    EXPECT_EQ(receiver->TouchIndex(), -1);
    EXPECT_TRUE(AIInputReceiver::IsReleased(receiver->InputRay()));
}

}  // namespace
}  // namespace Pim::AI
