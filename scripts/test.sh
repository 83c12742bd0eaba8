#!/usr/bin/env bash
# Sets up the machine, builds Pim with its tests and benchmarks, and runs the whole test suite:
# once in the release build and once under the address and undefined-behaviour sanitizers.
# `scripts/test.sh --quick` runs only the release build's suite.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

presets=(release asan)
if [ "${1:-}" = "--quick" ]; then
  presets=(release)
fi

pim_setup
cd "$PIM_ROOT"
for preset in "${presets[@]}"; do
  echo "== build ($preset)"
  pim_build "$preset"
  echo "== test ($preset)"
  ctest --preset "$preset" --parallel "$(nproc 2>/dev/null || echo 2)"
done
