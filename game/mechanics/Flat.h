#pragma once

// The side-on plane of the levels: a 3D point or vector seen as its x and y.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Pim {

inline glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.y};
}

}  // namespace Pim
