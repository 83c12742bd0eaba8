#pragma once
// Registers the robot parts, the robot model, the robot and their enums with the type registry,
// so content can name them. Calling it again does nothing.
namespace engine {
class TypeRegistry;
}

namespace Pim::Robots {
void RegisterRobotTypes(engine::TypeRegistry& types);
}  // namespace Pim::Robots
