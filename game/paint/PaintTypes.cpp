#include "game/paint/PaintTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/paint/MaterialSwapper.h"
#include "game/paint/PaletteGenerator.h"

namespace Pim {

void RegisterPaintTypes(engine::TypeRegistry& types) {
    types.Register<Utils::MaterialSwapper, Utils::ActivateAllChildMaterialSwappers,
                   PaletteGenerator>();
}

}  // namespace Pim
