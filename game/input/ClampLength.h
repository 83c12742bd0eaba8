#pragma once

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Pim::Inputs {

// `v` shortened to `length` when it is longer, otherwise unchanged (a zero vector too).
inline glm::vec2 ClampLength(const glm::vec2& v, float length) {
    const float current = glm::length(v);
    if (current <= length || current == 0.0F) {
        return v;
    }
    return v * (length / current);
}

}  // namespace Pim::Inputs
