#pragma once

// Singletons: the persistent holder object under which scene-wide singletons (the profile store,
// the level registry) put themselves so that they survive scene loads. It is a game singleton
// itself (GameSingleton.h), homed in its own persistent object.

#include <string_view>

#include "game/framework/CustomComponent.h"

namespace Pim {

class Singletons : public Utils::CustomComponent {
public:
    // The name of the holder object.
    static constexpr std::string_view NAME = "Singletons";

    // The live holder. When there is none, a root object called NAME is made (identity local
    // pose), marked to survive scene loads, and given a Singletons component, which becomes the
    // holder. Needs a running Engine.
    static Singletons& Instance();

    static void Reflect(engine::TypeBuilder<Singletons>& type);

protected:
    // The first holder to start (or the one Instance made) stays, and is made persistent; a later
    // one, such as a holder brought in by a newly loaded scene, destroys its own object.
    void Start() override;
};

}  // namespace Pim
