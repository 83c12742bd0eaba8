#pragma once

// Behaviours that choose what the next ones act on and hand it on as the state object; each ends
// in its first step.
//   TargetRobot         another enabled character's transform: the nearest with ChooseClosest,
//                       else one at random. With no other character it cancels back to the
//                       default state (a chain that needs a partner has nothing to act on).
//   TargetTag           an active object tagged Tag (nearest, else random); none: warns
//                       "No gameObjects found with tag <Tag>" and cancels.
//   SelectCamera        the scene's main camera.
//   SelectRandomString  one of Strings at random; none: warns and leaves the value as it was.

#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "game/ai/AIBehaviour.h"

namespace Pim::AI {

class TargetRobot : public AIBehaviour {
public:
    bool ChooseClosest = false;
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(TargetRobot);
};

class TargetTag : public AIBehaviour {
public:
    std::string Tag = "Default";
    bool ChooseClosest = false;
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(TargetTag);
};

class SelectCamera : public AIBehaviour {
public:
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(SelectCamera);
};

class SelectRandomString : public AIBehaviour {
public:
    std::vector<std::string> Strings;
    engine::Routine AIRoutine() override;
    PIM_REFLECTABLE(SelectRandomString);
};

}  // namespace Pim::AI
