// The 3D physics benchmarks: each figure a ratio against Bullet doing the same work in the same
// run (the sources say what each one measures).
#include "bench/engine_physics3d/Physics3DBenches.h"

int main(int argc, char** argv) {
    std::vector<bench::Comparison> all = OverlapSphereComparisons();
    for (bench::Comparison& comparison : BodyStepComparisons()) {
        all.push_back(std::move(comparison));
    }
    bench::Comparisons comparisons(std::move(all));
    return comparisons.Run(argc, argv);
}
