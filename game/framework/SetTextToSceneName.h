#pragma once

// SetTextToSceneName: shows the active scene's name on the text label of its own object, every
// frame (found on first use; without one it does nothing).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class SetTextToSceneName : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<SetTextToSceneName>& type);

protected:
    void Update() override;

private:
    engine::Ref<engine::Component> text;
};

}  // namespace Pim::Utils
