#pragma once

// Registers the input devices and controls with the type registry, so content can name them.
// Calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim::Inputs {

void RegisterInputTypes(engine::TypeRegistry& types);

}  // namespace Pim::Inputs
