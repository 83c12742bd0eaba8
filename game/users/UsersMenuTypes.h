#pragma once
// Registers the profile menu and the first scene's components with the type registry, so the
// menu and start scenes can name them. The app and the tests call it before loading content;
// calling it again does nothing.

namespace engine {
class TypeRegistry;
}

namespace Pim::UI {

void RegisterUsersMenuTypes(engine::TypeRegistry& types);

}  // namespace Pim::UI
