/*
 * Keeps one shared list of enabled attractors, which enabling appends to and disabling removes
 * from; readers get it by const reference and see changes at once.
 */
#include "game/camera/ParticleSystemAttractor.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

namespace Pim {
namespace {

// The list is a local static, built at the first call, so it is ready whatever order other static
// objects are built in.
std::vector<engine::Ref<ParticleSystemAttractor>>& Registry() {
    static std::vector<engine::Ref<ParticleSystemAttractor>> attractors;
    return attractors;
}

}  // namespace

const std::vector<engine::Ref<ParticleSystemAttractor>>& ParticleSystemAttractor::Instances() {
    return Registry();
}

void ParticleSystemAttractor::OnEnable() {
    Registry().emplace_back(this);
}

// The remaining entries keep their order, which matters because a particle's step stops at the
// first attractor that kills it.
void ParticleSystemAttractor::OnDisable() {
    auto& attractors = Registry();
    // Handles of attractors already gone are dropped with this one.
    std::erase_if(attractors, [this](const engine::Ref<ParticleSystemAttractor>& entry) {
        return entry.Get() == nullptr || entry.Get() == this;
    });
}

void ParticleSystemAttractor::Reflect(engine::TypeBuilder<ParticleSystemAttractor>& type) {
    type.Name("Pim.ParticleSystemAttractor")
        .Field("ParticleSystemId", &ParticleSystemAttractor::ParticleSystemId)
        .Field("Strength", &ParticleSystemAttractor::Strength)
        .Tooltip("pull at 1 unit, units per second per second")
        .Field("DestroyIfCloserThan", &ParticleSystemAttractor::DestroyIfCloserThan)
        .Tooltip("world units");
}

}  // namespace Pim
