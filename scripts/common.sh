# Shared by scripts/run.sh and scripts/test.sh: set-up, then configure and build one preset.
# Source it; it defines pim_build PRESET [TARGET...].

PIM_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# CI builds a fresh clone in a new folder each time: relative paths let ccache reuse its results.
export CCACHE_BASEDIR="$PIM_ROOT"

pim_setup() {
  bash "$PIM_ROOT/scripts/setup.sh"
}

pim_build() {
  local preset=$1
  shift
  local extra=()
  # CI treats warnings as errors; a developer's build reports them and goes on. CI runs no
  # benchmark, so it leaves them out of its cold two-core build, which must finish in time.
  if [ -n "${CI:-}" ]; then
    extra+=(-DPIM_WERROR=ON -DPIM_BUILD_BENCHMARKS=OFF)
  fi
  cmake --preset "$preset" -S "$PIM_ROOT" "${extra[@]}" >/dev/null
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  if [ $# -gt 0 ]; then
    cmake --build "$PIM_ROOT/build/$preset" --parallel "$jobs" --target "$@"
  else
    cmake --build "$PIM_ROOT/build/$preset" --parallel "$jobs"
  fi
}
