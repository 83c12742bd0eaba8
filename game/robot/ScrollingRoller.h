#pragma once
// ScrollingRoller: turns a roller-shaped shelf model as its scroll view scrolls, so scrolling one
// shelf height turns the roller by one of its RollerSides sides.
//
// When it first starts it fills the scroll view's content with ShelfCount copies of ShelfUIPrefab,
// each as tall as the canvas holding the scroll view (its width kept). A shelf height of 0 or
// less, or fewer than one side, leaves the roller where it stands (there is no turn to divide
// into).
//
// RollerShelfModel marks such a model.

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScrollView.h"
#include "game/framework/CustomComponent.h"

namespace Pim {

class ScrollingRoller : public Utils::CustomComponent {
public:
    engine::Ref<engine::Transform> ShelfModel;
    engine::Ref<engine::ui::ScrollView> ShelfScrollRect;
    // Catalogue name of one scroll entry (a UI object with a RectTransform).
    std::string ShelfUIPrefab;
    int ShelfCount = 0;
    int RollerSides = 6;

    // Canvas units; -1 until measured.
    float ShelfHeight() const { return shelfHeight; }

    PIM_REFLECTABLE(ScrollingRoller);

protected:
    void Start() override;
    void Update() override;

private:
    glm::quat startRotation{1.0F, 0.0F, 0.0F, 0.0F};
    float shelfHeight = -1.0F;
};

class RollerShelfModel : public Utils::CustomComponent {
public:
    PIM_REFLECTABLE(RollerShelfModel);
};

}  // namespace Pim
