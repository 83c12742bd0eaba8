#pragma once
// RobotBoxMenu: the workshop's row of robot boxes, one robot model in each, rebuilt from the
// current profile's saved blueprints (box i from blueprint i).
//
// The boxes stand side by side under a child "Boxes", one box width apart (the width of the first
// box's meshes). Only the box in front and its model are shown; while sliding to a neighbour the
// boxes within one of the old box show too. The next box opens only when every box up to the
// current one holds a complete robot; a refused press plays ButtonInactiveSound. "Next" on the
// last box, once its robot is complete, plays the "next" sound and stays where it is.
// SaveRobots writes every box back into the profile, the box in front as LastOpenRobotBox, and
// saves all profiles.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/audio/PlaySoundClip.h"
#include "game/framework/CurveAndDuration.h"
#include "game/framework/CustomComponent.h"
#include "game/robot/RobotBox.h"
#include "game/robot/RobotModel.h"
#include "game/robot/RobotRotator.h"

namespace Pim {

class RobotBoxMenu : public Utils::CustomComponent {
public:
    // Sliding from box to box.
    CurveAndDuration BoxSwitchingAnimation;
    // Catalogue names: the template of one box (with a RobotBox on its root) and of an empty
    // robot model.
    std::string BoxPrefab;
    std::string ModelPrefab;
    int BoxCount = 5;
    engine::Ref<Pim::RobotRotator> RobotRotator;
    engine::Ref<Audio::PlaySoundClip> PlayNextSound;
    engine::Ref<Audio::PlaySoundClip> PlayPreviousSound;
    engine::Ref<Audio::PlaySoundClip> ButtonInactiveSound;

    int CurrentBox() const { return currentBox; }
    bool Scrolling() const { return scrolling; }
    int BoxesBuilt() const { return static_cast<int>(boxes.size()); }
    // The model of box `index` (null past the list).
    RobotModel* ModelAt(int index) const;
    RobotBox* BoxAt(int index) const;
    // The current box's model; null when the index is past the list.
    RobotModel* CurrentModel() const { return ModelAt(currentBox); }
    // The highest box index whose model is complete, or -1.
    int LastCompleteModel() const;

    // Destroys the boxes and builds BoxCount of them afresh from the profile's blueprints, then
    // shows the current box without animation (hidden until SetCurrentModel(true)).
    void ReloadRobots();
    // Ignored while sliding or outside the boxes. Animated: slides there, then shows only that
    // box, switches its model's sounds on and hands the model to the rotator. Not animated: jumps
    // there and hides every box.
    void SetCurrentBox(int box, bool animate);
    void NextBox();
    void PrevBox();
    // Puts `model` (a new empty one when null) into the current box in place of its model,
    // keeping its world pose; the rotator takes it half a second later.
    void ReplaceCurrentModel(RobotModel* model);
    // LastOpenRobotBox = CurrentBox, every model into its blueprint, then SaveAllUsers.
    void SaveRobots();
    // Shows or hides the current box and its model.
    void SetCurrentModel(bool isActive);

    PIM_REFLECTABLE(RobotBoxMenu);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowNeighbours(int offset);
    void Show(int index, bool active);
    void SetBoxPlaySounds(int index, bool play);
    void FinishSlide();
    static void PlaySound(const engine::Ref<Audio::PlaySoundClip>& sound);
    void SettleLater(RobotModel& model);

    engine::Ref<engine::Transform> container;
    float boxWidth = 0.0F;
    std::vector<engine::Ref<RobotBox>> boxes;
    std::vector<engine::Ref<RobotModel>> models;
    int currentBox = 0;
    bool scrolling = false;
};

}  // namespace Pim
