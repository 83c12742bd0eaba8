#pragma once
// ProfileMenuAddUser: the root of the add entry's template. The profile menu listens to its
// button; the entry itself does nothing else.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"

namespace Pim::UI {

class ProfileMenuAddUser final : public engine::Component {
public:
    PIM_REFLECTABLE(ProfileMenuAddUser);

    engine::Ref<engine::ui::Button> AddUserButton;
};

}  // namespace Pim::UI
