/*
 * Registers the component's content name; no fields or methods are exposed.
 */
#include "game/framework/SelectionBase.h"

#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

void SelectionBase::Reflect(engine::TypeBuilder<SelectionBase>& type) {
    type.Name("Pim.Utils.SelectionBase");
}

}  // namespace Pim::Utils
