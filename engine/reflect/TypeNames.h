#pragma once

#include <string_view>

namespace engine {

// Whether `name` may be a registered type's full name. Content files, log messages and the tweak
// panel spell types by these names, so there is one spelling per side:
//
//   engine.<module>.<Type>      an engine type: its folder under engine/ ("engine.ui.Image",
//                               "engine.render.Camera", "engine.core.Transform")
//   <namespace>.<Type>          a game type, in one of the game's namespaces: Pim, Pim.AI,
//                               Pim.Audio, Pim.Events, Pim.Inputs, Pim.Tweaks, Pim.UI, Pim.Users,
//                               Pim.Utils, pim, Nox.Data, Nox.Data.Buffer, Nox.Data.Device,
//                               Nox.Data.Util ("Pim.Utils.SceneLoader",
//                               "pim.LoadSceneAfterDuration")
//   Test.<Type>                 a type that only a test registers
//
// <Type> is one upper-camel identifier. An enum or a record may be a member of a class and then
// adds its own identifier after the class's name ("Pim.Users.User.OnboardingStage",
// "Nox.Data.DataClientConfig.bufferType"); a component never does, so a component's name cannot
// hide a namespace outside the list ("Pim.Levels.SceneList" is refused).
bool IsValidTypeName(std::string_view name, bool mayBeMember);

}  // namespace engine
