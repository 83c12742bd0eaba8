/*
 * One call hands the surface, agent and obstacle component types to the registry and keeps nothing
 * itself.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine::nav {

void RegisterNavTypes(TypeRegistry& types) {
    types.Register<NavMeshSurface, NavMeshAgent, NavMeshObstacle>();
}

}  // namespace engine::nav
