/*
 * Builds a palette by grouping random colours around centres, and can lay the result out as UI
 * images. GenerateColors keeps its work in local vectors that run in parallel: index i means the
 * same sample in samples, sampleHsv and assigned. Distances are measured in HSV, but centres are
 * stored and averaged in RGB, so each pass converts the centres anew. GenerateSwatches feeds on
 * the Clusters overload and replaces the container's children.
 */
#include "game/paint/PaletteGenerator.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/RandomGenerator.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/ArrayExtensions.h"

namespace Pim {
namespace {

float Squared(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

std::vector<engine::Color> PaletteGenerator::GenerateColors(int count) const {
    if (count <= 0) {
        return {};
    }
    if (count > MAX_COLORS) {
        engine::Log::Warning("PaletteGenerator: " + std::to_string(count) + " colours cut to " +
                                 std::to_string(MAX_COLORS),
                             this);
        // Only the local count is cut; the component's own fields keep the values the designer
        // typed.
        count = MAX_COLORS;
    }
    if (Samples > MAX_SAMPLES) {
        engine::Log::Warning("PaletteGenerator: " + std::to_string(Samples) + " samples cut to " +
                                 std::to_string(MAX_SAMPLES),
                             this);
    }
    engine::RandomGenerator& random = engine::Engine::Current().Random();
    // The lower bound turns a negative Samples into 0, which would otherwise become a huge
    // unsigned size. With no samples the result is count black colours.
    const std::size_t sampleCount = static_cast<std::size_t>(std::clamp(Samples, 0, MAX_SAMPLES));
    std::vector<engine::Color> samples;
    std::vector<glm::vec3> sampleHsv;
    samples.reserve(sampleCount);
    for (std::size_t i = 0; i < sampleCount; ++i) {
        // The three draws stand in separate statements to fix their order; as arguments of one
        // call their order would be unspecified, and the same random state could give another
        // palette.
        const float h = random.Range(Hue.x, Hue.y);
        const float s = random.Range(Saturation.x, Saturation.y);
        const float v = random.Range(Value.x, Value.y);
        samples.push_back(engine::math::HsvToRgb(h, s, v));
        // Read back from the RGB colour instead of reusing h, s and v, so samples and centres go
        // through the same conversion and a centre copied from a sample lies at distance 0 from
        // it.
        sampleHsv.push_back(engine::math::RgbToHsv(samples.back()));
    }

    std::vector<std::size_t> indices(sampleCount);
    std::iota(indices.begin(), indices.end(), std::size_t{0});
    // Shuffling indices picks a different sample for each centre, which independent random picks
    // would not ensure.
    const std::vector<std::size_t> shuffled = Utils::ArrayExtensions::Shuffled(indices, random);
    std::vector<engine::Color> centres(static_cast<std::size_t>(count), engine::Color::Black());
    for (std::size_t c = 0; c < centres.size() && c < shuffled.size(); ++c) {
        centres[c] = samples[shuffled[c]];
    }

    std::vector<std::size_t> assigned(sampleCount, 0);
    for (int pass = 0; pass < Iterations; ++pass) {
        std::vector<glm::vec3> centreHsv;
        for (const engine::Color& centre : centres) {
            centreHsv.push_back(engine::math::RgbToHsv(centre));
        }
        bool changed = false;
        for (std::size_t i = 0; i < sampleCount; ++i) {
            std::size_t best = 0;
            // Centre 0 exists because count is at least 1 here. The strict comparison below keeps
            // the lower index on a tie, so of several black centres only the first can win
            // samples.
            float bestDistance = Squared(sampleHsv[i], centreHsv[0]);
            for (std::size_t c = 1; c < centreHsv.size(); ++c) {
                const float distance = Squared(sampleHsv[i], centreHsv[c]);
                if (distance < bestDistance) {
                    best = c;
                    bestDistance = distance;
                }
            }
            changed = changed || best != assigned[i];
            assigned[i] = best;
        }
        // With no sample moved, the means would come out the same again, so further passes could
        // change nothing.
        if (!changed) {
            break;
        }
        for (std::size_t c = 0; c < centres.size(); ++c) {
            glm::vec3 mean(0.0F);
            float n = 0.0F;
            for (std::size_t i = 0; i < sampleCount; ++i) {
                if (assigned[i] == c) {
                    n += 1.0F;
                    const glm::vec3 rgb(samples[i].R, samples[i].G, samples[i].B);
                    // Running mean, with no second pass to divide a sum. For reds 0.2, 0.6 and 0.4
                    // it goes 0.2, then 0.2 * 1/2 + 0.6/2 = 0.4, then 0.4 * 2/3 + 0.4/3 = 0.4. A
                    // centre with no samples never enters here and keeps the zero mean, so it
                    // turns black.
                    mean = mean * ((n - 1.0F) / n) + rgb / n;
                }
            }
            centres[c] = engine::Color(mean.x, mean.y, mean.z, 1.0F);
        }
    }

    std::stable_sort(centres.begin(), centres.end(),
                     [](const engine::Color& a, const engine::Color& b) {
                         return engine::math::RgbToHsv(a).x < engine::math::RgbToHsv(b).x;
                     });
    return centres;
}

void PaletteGenerator::GenerateSwatches() {
    engine::Transform* container = SwatchContainer.Get();
    if (container == nullptr) {
        engine::Log::Warning("PaletteGenerator: no SwatchContainer", this);
        return;
    }
    // At once, so the container holds only the new swatches when the command returns.
    for (std::size_t i = container->ChildCount(); i-- > 0;) {
        engine::DestroyImmediate(container->GetChild(i).GetGameObject());
    }
    // The old swatches are gone by now, so Clusters of 0 or less leaves the container empty.
    const std::vector<engine::Color> colors = GenerateColors();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        engine::GameObject& swatch =
            engine::GameObject::Create("Swatch " + std::to_string(i), *container);
        swatch.AddComponent<engine::ui::RectTransform>();
        swatch.AddComponent<engine::ui::Image>().Tint = colors[i];
    }
}

void PaletteGenerator::Reflect(engine::TypeBuilder<PaletteGenerator>& type) {
    type.Name("Pim.PaletteGenerator")
        .Field("SwatchContainer", &PaletteGenerator::SwatchContainer)
        .Field("Hue", &PaletteGenerator::Hue)
        .Tooltip("range (min, max) in 0..1")
        .Field("Saturation", &PaletteGenerator::Saturation)
        .Tooltip("range (min, max) in 0..1")
        .Field("Value", &PaletteGenerator::Value)
        .Tooltip("range (min, max) in 0..1")
        .Field("Clusters", &PaletteGenerator::Clusters)
        .Field("Iterations", &PaletteGenerator::Iterations)
        .Field("Samples", &PaletteGenerator::Samples)
        .Method("GenerateSwatches", &PaletteGenerator::GenerateSwatches);
}

}  // namespace Pim
