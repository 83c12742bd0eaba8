#pragma once
// RobotBuildManager: the workshop's build bench. A visit runs from LoadBuddy to
// EnableRobotAfterUnload:
//   LoadBuddy        the first active robot pauses and its model settles into the current box,
//                    and every box is saved (the current one with the robot it now holds);
//   EndDrag          a part dropped nearer than AttachIfCloserThan to the model's origin snaps
//                    into its slot (and the shelf shows a fresh copy); otherwise it goes back;
//   AnimateOut       the close button: only a complete robot starts the workshop's hide glide;
//   UnloadBuddy      the model goes back to the robot, flies to FrontOfCameraTarget, plays its
//                    assemble animation, and the buddy slots and every box are saved;
//   EnableRobotAfterUnload  the model glides home into the robot, which wakes (OnRobotReturned).
// The current box is left with a new empty model when the robot takes its own back, so that box
// saves an empty blueprint at the end of a visit: the robot itself carries the child's current
// build, and the box holds it again, blueprint and all, from the start of the next visit.
//
// Each frame it sets the look of the next, previous and close buttons (material 1 active, 0
// greyed). It is also the paint bench: paint dropped near the model paints the part under it.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/reflect/EventHook.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/PlaySoundClip.h"
#include "game/audio/SoundClip.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"
#include "game/paint/IPaintBench.h"
#include "game/paint/MaterialSwapper.h"

namespace Pim {

class Robot;
class RobotBoxMenu;
class RobotModel;
class RobotPart;
class RobotPartsShelf;

class RobotBuildManager : public Utils::CustomComponent, public IPaintBench {
public:
    // Designer-set.
    CurveAndDuration BuddyToBoxAnimation;
    CurveAndDuration BoxToFrontOfCameraAnimation;
    // Seconds between the assemble animation and the model's return to the robot.
    float AssembleAnimationDelay = 2.0F;
    CurveAndDuration FrontOfCameraToBuddyAnimation;
    CurveAndDuration PartToModelAnimation;
    CurveAndDuration GoBackAnimation;
    engine::Ref<Utils::MaterialSwapper> NextButton;
    engine::Ref<Utils::MaterialSwapper> PrevButton;
    engine::Ref<Utils::MaterialSwapper> CloseButton;
    // Templates, by catalogue name; empty for none.
    std::string FuseParticleEffect;
    std::string PaintParticleEffectTemplate;  // "PaintParticleEffect" in content
    // World units from the current model's origin within which dropped parts and paint land.
    float AttachIfCloserThan = 0.5F;
    float DragSmoothTime = 0.1F;
    engine::Ref<engine::Transform> DragPlane;
    engine::Ref<engine::Transform> FrontOfCameraTarget;
    Audio::SoundClip PutInPlaceSound;
    Audio::SoundClip PutBackSound;
    engine::Ref<Audio::PlaySoundClip> AnimateOutButtonSound;
    engine::Ref<Audio::PlaySoundClip> ButtonInactiveSound;
    // Raised when the model is home in the robot and the robot is awake again: the visit is over.
    engine::EventHook<> OnRobotReturned;

    // The first RobotBoxMenu below the manager, found on first use.
    RobotBoxMenu* BoxMenu();
    // The robot of the visit, or null.
    Robot* VisitingRobot() const { return robot.Get(); }

    void LoadBuddy();
    void AnimateOut();
    void UnloadBuddy();
    void EnableRobotAfterUnload(bool forceEnable);
    void EndDrag(RobotPart& part, RobotPartsShelf& shelf);

    // IPaintBench.
    engine::Transform* PaintDragPlane() override { return DragPlane.Get(); }
    float PaintDragSmoothTime() const override { return DragSmoothTime; }
    float PaintReach() const override { return AttachIfCloserThan; }
    std::optional<glm::vec3> RobotOrigin() const override;
    IPaintable* ClosestPart(const glm::vec3& world) override;
    void SetRotatorInputEnabled(bool enabled) override;
    std::string PaintParticleEffect() const override { return PaintParticleEffectTemplate; }

    PIM_REFLECTABLE(RobotBuildManager);

protected:
    void Update() override;

private:
    // The part paint lands on, as painting sees it.
    class PaintedPart : public IPaintable {
    public:
        void SetColor(const engine::Color& color) override;
        engine::Ref<RobotPart> Part;
    };

    RobotModel* CurrentModel();
    static void SetLook(const engine::Ref<Utils::MaterialSwapper>& button, bool active,
                        std::optional<bool>& shown);
    static void PlaySound(const engine::Ref<Audio::PlaySoundClip>& sound);

    engine::Ref<RobotBoxMenu> boxMenu;
    engine::Ref<Robot> robot;
    PaintedPart painted;
    std::optional<bool> nextShown;
    std::optional<bool> prevShown;
    std::optional<bool> closeShown;
};

}  // namespace Pim
