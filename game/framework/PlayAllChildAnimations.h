#pragma once

// PlayAllChildAnimations: plays or stops every simple animation player on its object and below
// it (active ones, in search order), collected when it starts or on first use.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim::Utils {

class PlayAllChildAnimations : public engine::Component {
public:
    void PlayAllAnims();
    void StopAllAnims();

    static void Reflect(engine::TypeBuilder<PlayAllChildAnimations>& type);

protected:
    void Start() override;

private:
    void Collect();

    // The players, as their components; one destroyed meanwhile is skipped.
    std::vector<engine::Ref<engine::Component>> anims;
    bool collected = false;
};

}  // namespace Pim::Utils
