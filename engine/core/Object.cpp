/*
 * Gives each object its identity and liveness block, and forwards destroy requests to the current
 * engine's lifecycle.
 */
#include "engine/core/Object.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/detail/Lifecycle.h"

namespace engine {

namespace {
std::uint64_t NextInstanceId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Object::Object()
    : liveness(std::make_shared<detail::Liveness>(detail::Liveness{this})),
      instanceId(NextInstanceId()) {}

Object::~Object() {
    liveness->Target = nullptr;
}

void Destroy(Object& target, float delaySeconds) {
    Engine& engine = Engine::Current();
    // A delay of 2 at game time 10 is due at 12. Zero, negative or NaN delays give minus infinity,
    // which is due at any clock value.
    const double due = delaySeconds > 0.0F
                           ? engine.Time().Time() + static_cast<double>(delaySeconds)
                           : -std::numeric_limits<double>::infinity();
    engine.lifecycle->ScheduleDestroy(target, due);
}

void DestroyImmediate(Object& target) {
    Engine::Current().lifecycle->DestroyNow(target);
}

}  // namespace engine
