/*
 * Shows the current profile's name and tile colour. Refresh does the work, run once on enabling
 * and again through a subscription to the store's save event, which is held only while the
 * component is enabled.
 */
#include "game/users/CurrentPlayerView.h"

#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "game/users/ProfileMenu.h"
#include "game/users/UserData.h"

namespace Pim::UI {

using Users::UserData;

PIM_REFLECT(CurrentPlayerView, "Pim.UI.CurrentPlayerView",
            .Base<Utils::CustomComponent>()
                .Field("Menu", &CurrentPlayerView::Menu)
                .Field("PlayerName", &CurrentPlayerView::PlayerName)
                .Field("Tile", &CurrentPlayerView::Tile)
                .Method("Refresh", &CurrentPlayerView::Refresh));

void CurrentPlayerView::OnEnable() {
    // The callback captures this, so OnDisable has to disconnect it. The direct Refresh that
    // follows picks up saves made while the view was disabled.
    usersSaved = UserData::OnUserDataSaved().Subscribe([this] { Refresh(); });
    Refresh();
}

void CurrentPlayerView::OnDisable() {
    usersSaved.Disconnect();
}

void CurrentPlayerView::Refresh() {
    // Looked up rather than UserData::CurrentUser(), which would make a profile when none exists:
    // showing who plays never changes the store.
    const std::string currentId = UserData::CurrentUserId();
    // When no profile has the current id, the loop ends without touching the label or the tile,
    // which keep what they showed.
    for (const auto& user : UserData::Users()) {
        if (user->Id != currentId) {
            continue;
        }
        if (engine::ui::Text* label = PlayerName.Get()) {
            label->SetText(user->Name);
        }
        const ProfileMenu* menu = Menu.Get();
        engine::ui::Graphic* tile = Tile.Get();
        if (menu != nullptr && tile != nullptr) {
            tile->Tint = menu->TileColorOf(*user);
        }
        return;
    }
}

}  // namespace Pim::UI
