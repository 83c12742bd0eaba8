#pragma once

// Talk: makes another character listen, tints itself and plays its babble for a while.
//
// The listener is the CharacterAI on the state object's transform. Its first TalkInterrupt is
// activated with this character's transform as the interrupt's target, which the interrupt hands
// to its next state (a LookAt turns the listener to the speaker). A listener without a
// TalkInterrupt only has its running behaviour cancelled. Then, for WaitTime seconds (none at
// all below 1/150 s), the first renderer under the character is tinted blue with a listener or
// cyan without, and the sound group AudioGroup plays once. The tint goes back to white whenever
// the behaviour stops, ended or cancelled.

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "game/ai/AIBehaviour.h"

namespace Pim::AI {

class Talk : public AIBehaviour {
public:
    // Seconds.
    float WaitTime = 3.0F;
    std::string AudioGroup;

    engine::Routine AIRoutine() override;
    void CleanUp(bool isCancelled) override;
    PIM_REFLECTABLE(Talk);

private:
    void Tint(float r, float g, float b);
    engine::Ref<engine::render::Renderer> tinted;
};

}  // namespace Pim::AI
