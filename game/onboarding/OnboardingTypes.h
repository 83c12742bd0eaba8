#pragma once

namespace engine {
class TypeRegistry;
}

namespace Pim {

// The onboarding's components and enums: the manager, both flows and the highlighter.
void RegisterOnboardingTypes(engine::TypeRegistry& types);

}  // namespace Pim
