#include "engine/particles/EmitterShape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/RandomGenerator.h"

namespace engine::particles {

namespace {

// Uniform over the directions whose angle from +y has a cosine in [minCosine, 1]: uniform in
// height along the axis is uniform in area on the sphere.
glm::vec3 DirectionInCap(RandomGenerator& random, const float minCosine) {
    const float cosine = random.Range(minCosine, 1.0f);
    const float turn = random.Range(0.0f, glm::two_pi<float>());
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    return {sine * std::cos(turn), cosine, sine * std::sin(turn)};
}

}  // namespace

Emission SampleEmitterShape(const EmitterShape& shape, RandomGenerator& random) {
    Emission emission;
    switch (shape.Kind) {
        case EmitterShapeKind::Point:
            emission.Direction = DirectionInCap(random, -1.0f);
            break;
        case EmitterShapeKind::Sphere: {
            emission.Direction = DirectionInCap(random, -1.0f);
            // The cube root spreads the distance so that every volume inside gets its share.
            emission.Position = emission.Direction * (shape.Radius * std::cbrt(random.Value()));
            break;
        }
        case EmitterShapeKind::Cone: {
            const float angle = glm::radians(std::clamp(shape.Angle, 0.0f, 90.0f));
            emission.Direction = DirectionInCap(random, std::cos(angle));
            const glm::vec2 disc = random.InsideUnitCircle() * shape.Radius;
            emission.Position = {disc.x, 0.0f, disc.y};
            break;
        }
        case EmitterShapeKind::Box:
            emission.Position = {random.Range(-0.5f, 0.5f) * shape.BoxSize.x,
                                 random.Range(-0.5f, 0.5f) * shape.BoxSize.y,
                                 random.Range(-0.5f, 0.5f) * shape.BoxSize.z};
            break;
    }
    return emission;
}

}  // namespace engine::particles
