/*
 * Hands the camera and effect components, and the state enum of AnimateTo, to the type registry in
 * one call. The full headers are included because the nested enum and the component classes are
 * named here.
 */
#include "game/camera/CameraTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/camera/AnimateTo.h"
#include "game/camera/CameraAim.h"
#include "game/camera/CameraAimTarget.h"
#include "game/camera/CameraRail.h"
#include "game/camera/CharacterCamera.h"
#include "game/camera/DragToPan.h"
#include "game/camera/HorizontalFOV.h"
#include "game/camera/LockTransform.h"
#include "game/camera/ParticleSystemAttractor.h"
#include "game/camera/ParticleSystemAttractorModule.h"
#include "game/camera/ParticleSystemDestroyer.h"
#include "game/camera/ParticleSystemFixedTimestep.h"
#include "game/camera/ParticleSystemSetRotation.h"
#include "game/camera/RoomResizer.h"
#include "game/camera/SmoothFollow.h"

namespace Pim {

void RegisterCameraTypes(engine::TypeRegistry& types) {
    // The names are paired with the enumerators by hand, so a state added to AnimateTo needs an
    // entry here too.
    types.RegisterEnum<AnimateTo::State>("Pim.AnimateTo.State",
                                         {{"NotAnimated", AnimateTo::State::NotAnimated},
                                          {"Animating", AnimateTo::State::Animating},
                                          {"Animated", AnimateTo::State::Animated}});
    // A new camera or effect component has to be added to this list as well as included above, or
    // this call will not register it.
    types
        .Register<ParticleSystemAttractor, ParticleSystemAttractorModule,
                  ParticleSystemFixedTimestep, ParticleSystemSetRotation, ParticleSystemDestroyer,
                  LockTransform, AnimateTo, CameraRail, CameraAimTarget, CameraAim, CharacterCamera,
                  SmoothFollow, Utils::HorizontalFOV, DragToPan, UI::RoomResizer>();
}

}  // namespace Pim
