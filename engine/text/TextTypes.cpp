/*
 * Hands LocalizedText to the registry it is given and keeps no state.
 */
#include "engine/text/TextTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/text/LocalizedText.h"

namespace engine::text {

void RegisterTextTypes(TypeRegistry& types) {
    types.Register<LocalizedText>();
}

}  // namespace engine::text
