/*
 * Forwards the parameter interface's calls by name to the engine Animator, which does the work and
 * holds the values.
 */
#include "game/framework/ParameterAnimator.h"

#include "engine/reflect/TypeRegistry.h"

namespace Pim::Utils {

void ParameterAnimator::SetFloat(std::string_view name, float value) {
    // The qualified name picks the base version; a plain SetFloat would choose this override again
    // and recurse without end. The same goes for the setters below.
    engine::Animator::SetFloat(name, value);
}

void ParameterAnimator::SetInteger(std::string_view name, int value) {
    engine::Animator::SetInteger(name, value);
}

void ParameterAnimator::SetBool(std::string_view name, bool value) {
    engine::Animator::SetBool(name, value);
}

void ParameterAnimator::SetTrigger(std::string_view name) {
    engine::Animator::SetTrigger(name);
}

void ParameterAnimator::ResetTrigger(std::string_view name) {
    engine::Animator::ResetTrigger(name);
}

void ParameterAnimator::Reflect(engine::TypeBuilder<ParameterAnimator>& type) {
    type.Name("Pim.Utils.ParameterAnimator").Base<engine::Animator>();
}

}  // namespace Pim::Utils
