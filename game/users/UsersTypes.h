#pragma once
// Registers the profile store's component and the onboarding stages with the type registry, so
// content can name them and log messages show their full type names. The app and the tests call
// it before loading content; calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim::Users {

void RegisterUsersTypes(engine::TypeRegistry& types);

}  // namespace Pim::Users
