/*
 * Gathers the framework's type registrations in one function, which enters one enum and a list of
 * types in the registry it is given. Log tags take their type names from the registry too.
 */
#include "game/framework/FrameworkTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"
#include "game/framework/DebugLog.h"
#include "game/framework/DisableOnWebGL.h"
#include "game/framework/IAnimatorParameters.h"
#include "game/framework/Notes.h"
#include "game/framework/ObjectDestroyer.h"
#include "game/framework/ObjectToggler.h"
#include "game/framework/OpenURL.h"
#include "game/framework/ParameterAnimator.h"
#include "game/framework/PlayAllChildAnimations.h"
#include "game/framework/SelectionBase.h"
#include "game/framework/SetAnimatorParameter.h"
#include "game/framework/SetTextToSceneName.h"
#include "game/framework/SimpleAnimationPlayer.h"
#include "game/framework/Singletons.h"
#include "game/framework/ToggleActive.h"

namespace Pim::Utils {

void RegisterFrameworkTypes(engine::TypeRegistry& types) {
    // Each text is paired with its enumerator by hand, so a new enumerator needs its own entry
    // here.
    types.RegisterEnum<AnimatorParameterType>("Pim.Utils.AnimatorParameterType",
                                              {{"Float", AnimatorParameterType::Float},
                                               {"Int", AnimatorParameterType::Int},
                                               {"Bool", AnimatorParameterType::Bool},
                                               {"Trigger", AnimatorParameterType::Trigger}});
    // The types are template arguments, so each must be complete: a new one needs its header
    // included above as well as its name in this list. CustomComponent stands ahead of DebugLog,
    // which declares it as its base.
    types.Register<CurveAndDuration, CustomComponent, DebugLog, Singletons, ObjectDestroyer,
                   ObjectToggler, ToggleActive, PlayAllChildAnimations, SetAnimatorParameter,
                   SetTextToSceneName, OpenURL, DisableOnWebGL, Notes, SelectionBase,
                   ParameterAnimator, SimpleAnimationPlayer>();
}

}  // namespace Pim::Utils
