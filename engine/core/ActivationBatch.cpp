/*
 * Ties one lifecycle batch of the current Engine to a scope: construction opens it, destruction
 * closes it.
 */
#include "engine/core/ActivationBatch.h"

#include "engine/core/Engine.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

ActivationBatch::ActivationBatch() {
    Engine::Current().lifecycle->OpenBatch();
}

ActivationBatch::~ActivationBatch() {
    Engine::Current().lifecycle->CloseBatch();
}

}  // namespace engine
