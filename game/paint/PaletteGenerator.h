#pragma once

// PaletteGenerator: a designer tool that makes harmonious palettes by clustering random colours.
//
// GenerateColors(count), a k-means clustering:
//   1. Samples colours are drawn with the engine's shared random generator, hue, saturation and
//      value each uniformly within its range (in that order), alpha 1;
//   2. the first centres are the colours of the first `count` indices of the sample indices
//      shuffled (ArrayExtensions::Shuffled); centres beyond the number of samples start black;
//   3. up to Iterations times (none when Iterations <= 0): each sample goes to the centre at the
//      smallest squared distance between their (hue, saturation, value) vectors (the lower index
//      on a tie); when no sample changed its centre (before the first pass every sample counts as
//      at centre 0) the clustering stops; otherwise each centre moves to the running mean of its
//      samples' red, green and blue, alpha 1, and a centre without samples becomes black;
//   4. the centres come back sorted by hue, ascending (stable).
// A count of 0 or less gives no colours. Without an argument, Clusters colours. Counts above
// MAX_COLORS and sample counts above MAX_SAMPLES are cut down to them with a warning, so a
// mistyped number in a scene cannot exhaust memory.
//
// GenerateSwatches: empties SwatchContainer and adds one plain coloured UI image per generated
// colour, named "Swatch <i>".

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Transform;
}

namespace Pim {

class PaletteGenerator : public engine::Component {
public:
    engine::Ref<engine::Transform> SwatchContainer;
    // Ranges (min, max) within 0..1.
    glm::vec2 Hue{0.0F, 1.0F};
    glm::vec2 Saturation{0.0F, 1.0F};
    glm::vec2 Value{0.0F, 1.0F};
    static constexpr int MAX_COLORS = 1000;
    static constexpr int MAX_SAMPLES = 100000;

    int Clusters = 5;
    int Iterations = 50;
    int Samples = 500;

    std::vector<engine::Color> GenerateColors(int count) const;
    std::vector<engine::Color> GenerateColors() const { return GenerateColors(Clusters); }
    void GenerateSwatches();

    PIM_REFLECTABLE(PaletteGenerator);
};

}  // namespace Pim
