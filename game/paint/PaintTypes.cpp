/*
 * Hands the six painting types to the registry in one call; a new painting component has to join
 * this list before content can name it.
 */
#include "game/paint/PaintTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/paint/ColorWheel.h"
#include "game/paint/MaterialSwapper.h"
#include "game/paint/PaintSwatch.h"
#include "game/paint/PaletteGenerator.h"
#include "game/paint/SpawnedPaint.h"

namespace Pim {

void RegisterPaintTypes(engine::TypeRegistry& types) {
    types.Register<Utils::MaterialSwapper, Utils::ActivateAllChildMaterialSwappers,
                   PaletteGenerator, ColorWheel, PaintSwatch, SpawnedPaint>();
}

}  // namespace Pim
