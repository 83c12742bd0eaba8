#pragma once
// Scene text of a robot model for the robot tests: a rig of three bones half a metre apart
// (Robot/Rig/Top, Middle, Bottom), optionally with more components on the robot's object, and
// an orthographic main camera ten metres in front of it.

#include <string>

namespace Pim::Robots::testing {

inline std::string RigScene(const std::string& extraComponents = "",
                            const std::string& extraChildren = "") {
    return R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "engine.render.Camera", "OrthographicSize": 5}]},
      {"name": "Robot", "components": [)" +
           extraComponents + (extraComponents.empty() ? "" : ",") +
           R"(
        {"type": "Pim.RobotModel", "TopBone": {"ref": "Robot/Rig/Top"},
         "MidBone": {"ref": "Robot/Rig/Middle"}, "BottomBone": {"ref": "Robot/Rig/Bottom"}}],
       "children": [)" +
           extraChildren + (extraChildren.empty() ? "" : ",") + R"(
        {"name": "Rig", "children": [
          {"name": "Top", "transform": {"position": [0, 0.5, 0]}},
          {"name": "Middle"},
          {"name": "Bottom", "transform": {"position": [0, -0.5, 0]}}]}]}
    ]})";
}

}  // namespace Pim::Robots::testing
