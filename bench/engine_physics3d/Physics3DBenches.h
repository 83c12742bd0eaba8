#pragma once
// The figures of the 3D physics benchmarks, one list per source; Physics3DBench.cpp runs them all.

#include <vector>

#include "bench/BenchRatio.h"

// OverlapSphereBench.cpp: sphere overlaps against Bullet's own query.
std::vector<bench::Comparison> OverlapSphereComparisons();
// BodyStepBench.cpp: a step of rigid bodies against Bullet's own step.
std::vector<bench::Comparison> BodyStepComparisons();
