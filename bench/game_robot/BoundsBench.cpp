// Cost of measuring a robot part: GenerateLocalBounds over a part of 5,000 vertices (a root and
// a child, each with half the mesh, the child moved, turned and scaled), against a plain loop that
// maps the same vertices through the same two matrices into a box. The difference is what
// walking the part's objects and asking each for its mesh adds (target <= 1.5). The two take
// turns in rounds, and the program ends by printing the median ratio (bench/BenchRatio.h).

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "bench/BenchRatio.h"
#include "bench/QuietEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Bounds.h"
#include "engine/render/MeshFilter.h"
#include "game/robot/LocalBounds.h"

namespace {

constexpr int VERTEX_COUNT = 5000;

std::vector<glm::vec3> Half(float offset) {
    std::vector<glm::vec3> vertices;
    vertices.reserve(VERTEX_COUNT / 2);
    for (int i = 0; i < VERTEX_COUNT / 2; ++i) {
        const float t = static_cast<float>(i) * 0.01F + offset;
        vertices.emplace_back(std::sin(t), std::cos(t * 1.3F), std::sin(t * 0.7F) * 0.5F);
    }
    return vertices;
}

// A part: the root holds one half of the mesh, its child the other.
struct Part {
    Part() {
        engine::EngineSettings settings;
        settings.LogSink = std::make_unique<bench::NullLogSink>();
        engine = std::make_unique<engine::Engine>(std::move(settings));
        root = &engine::GameObject::Create("Part");
        root->GetTransform().SetPosition(glm::vec3(3.0F, 1.0F, 0.0F));
        root->AddComponent<engine::render::MeshFilter>().SetVertices(Half(0.0F));
        child = &engine::GameObject::Create("Trim", root->GetTransform());
        child->GetTransform().SetLocalPosition(glm::vec3(0.0F, 0.4F, -0.2F));
        child->GetTransform().SetLocalRotation(
            glm::angleAxis(0.6F, glm::normalize(glm::vec3(1.0F, 2.0F, 0.5F))));
        child->GetTransform().SetLocalScale(glm::vec3(0.8F, 1.2F, 1.0F));
        child->AddComponent<engine::render::MeshFilter>().SetVertices(Half(7.0F));
    }
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* root = nullptr;
    engine::GameObject* child = nullptr;
};

Part& SharedPart() {
    static Part part;
    return part;
}

void GenerateLocalBounds(benchmark::State& state) {
    const Part& part = SharedPart();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Pim::GenerateLocalBounds(part.root->GetTransform()));
    }
}

void PlainTransformLoop(benchmark::State& state) {
    const Part& part = SharedPart();
    const glm::mat4 toRoot = part.root->GetTransform().WorldToLocalMatrix();
    const std::vector<glm::vec3>& own =
        part.root->GetComponent<engine::render::MeshFilter>()->Vertices();
    const std::vector<glm::vec3>& trim =
        part.child->GetComponent<engine::render::MeshFilter>()->Vertices();
    for (auto _ : state) {
        const glm::mat4 first = toRoot * part.root->GetTransform().LocalToWorldMatrix();
        const glm::mat4 second = toRoot * part.child->GetTransform().LocalToWorldMatrix();
        engine::Bounds bounds(glm::vec3(first * glm::vec4(own.front(), 1.0F)), glm::vec3(0.0F));
        for (const glm::vec3& vertex : own) {
            bounds.Encapsulate(glm::vec3(first * glm::vec4(vertex, 1.0F)));
        }
        for (const glm::vec3& vertex : trim) {
            bounds.Encapsulate(glm::vec3(second * glm::vec4(vertex, 1.0F)));
        }
        benchmark::DoNotOptimize(bounds);
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons comparisons({{{"GenerateLocalBounds", GenerateLocalBounds},
                                     {"PlainTransformLoop", PlainTransformLoop},
                                     "bounds of a 5,000-vertex part",
                                     1.5}});
    return comparisons.Run(argc, argv);
}
