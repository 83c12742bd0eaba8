#pragma once
// CurrentPlayerView: who is playing, on the main menu. It shows the current profile's name in
// PlayerName and draws Tile in the colour the profile's tile has in Menu's list, so a child who
// cannot read sees their own tile. It refreshes when enabled and after every save of the profile
// store while enabled. Empty references are skipped; with no Menu the tile keeps its colour.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/framework/CustomComponent.h"

namespace Pim::UI {

class ProfileMenu;

class CurrentPlayerView final : public Utils::CustomComponent {
public:
    PIM_REFLECTABLE(CurrentPlayerView);

    engine::Ref<ProfileMenu> Menu;
    engine::Ref<engine::ui::Text> PlayerName;
    engine::Ref<engine::ui::Graphic> Tile;

    // Shows the current profile now.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection usersSaved;
};

}  // namespace Pim::UI
