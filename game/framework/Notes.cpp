/*
 * Registers the note component's name and text field for content.
 */
#include "game/framework/Notes.h"

#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

void Notes::Reflect(engine::TypeBuilder<Notes>& type) {
    type.Name("Pim.Utils.Notes").Field("Note", &Notes::Note);
}

}  // namespace Pim::Utils
