#!/usr/bin/env bash
# Sets up the machine (with clang and its fuzzer and sanitizer runtimes), builds the fuzz preset
# and fuzzes every target for SECONDS (default 60) from its committed samples, several targets at
# once. Fails when any target finds a crash, a leak, a time-out or a memory blow-up; the input
# that did it is kept under build/fuzz/findings/<target>/ (docs/fuzzing.md).
#
#   scripts/fuzz.sh [SECONDS]
#
# PIM_FUZZ_JOBS sets how many targets run at once (default: the number of cores, at most 8);
# PIM_FUZZ_TARGETS (names separated by spaces) fuzzes only those targets.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=${1:-60}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
# One input that runs longer than this is a finding (the sanitizers make every run slower).
input_timeout=10

# clang with libFuzzer and the sanitizer runtimes, and llvm-symbolizer for readable stacks.
bash "$PIM_ROOT/scripts/setup.sh" clang libclang-rt-14-dev llvm
cd "$PIM_ROOT"
echo "== build (fuzz)"
pim_build fuzz fuzz_targets

build=$PIM_ROOT/build/fuzz
work=$build/fuzzing
findings=$build/findings
jobs=${PIM_FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ -z "${PIM_FUZZ_JOBS:-}" ] && [ "$jobs" -gt 8 ]; then
  jobs=8
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Fuzzes one target. Its corpus starts as a copy of the samples each run, so what a run finds
# never changes the committed folder; the log and the exit status stay in $work/<name>/.
fuzz_one() {
  local name=$1 program=$2 samples=$3 dictionary=$4
  local dir=$work/$name options=()
  if [ -n "$dictionary" ]; then
    options+=(-dict="$dictionary")
  fi
  rm -rf "$dir" && mkdir -p "$dir/corpus" "$findings/$name"
  touch "$dir/started"
  cp -R "$samples"/. "$dir/corpus/"
  local status=0
  "$program" "$dir/corpus" -max_total_time="$seconds" -timeout="$input_timeout" \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$name/" "${options[@]}" \
    >"$dir/log" 2>&1 || status=$?
  echo "$status" >"$dir/status"
}

# The first and the last figures a libFuzzer log reports: "cov: N ft: N" and the executions.
summarise() {
  local name=$1 log=$work/$1/log
  local start end runs rate
  start=$(grep -m1 -oE 'INITED cov: [0-9]+ ft: [0-9]+' "$log" | sed 's/INITED //' || true)
  end=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n1 || true)
  runs=$(grep -oE 'stat::number_of_executed_units: +[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  rate=$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  printf '%-28s start %-22s end %-22s %10s runs %7s exec/s\n' "$name" "${start:-?}" \
    "${end:-?}" "${runs:-?}" "${rate:-?}"
}

mapfile -t targets <"$build/fuzz-targets.txt"
selected=()
for line in "${targets[@]}"; do
  IFS=$'\t' read -r name _ <<<"$line"
  if [ -n "${PIM_FUZZ_TARGETS:-}" ] && [[ " $PIM_FUZZ_TARGETS " != *" $name "* ]]; then
    continue
  fi
  selected+=("$line")
done
if [ ${#selected[@]} -eq 0 ]; then
  echo "fuzz: no target to fuzz" >&2
  exit 1
fi

echo "== fuzz ${#selected[@]} targets for ${seconds}s each, $jobs at once"
running=0
for line in "${selected[@]}"; do
  IFS=$'\t' read -r name program samples dictionary <<<"$line"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$name" "$program" "$samples" "$dictionary" &
  running=$((running + 1))
done
wait

failed=0
for line in "${selected[@]}"; do
  IFS=$'\t' read -r name _ <<<"$line"
  summarise "$name"
  status=$(cat "$work/$name/status" 2>/dev/null || echo missing)
  if [ "$status" != 0 ]; then
    failed=1
    echo "   FAILED (exit $status):" \
      "$(grep -m1 -E 'ERROR|runtime error' "$work/$name/log" || echo 'see the log')"
    echo "   log: $work/$name/log"
    # Only this run's: the folder keeps what earlier runs found.
    find "$findings/$name" -type f -newer "$work/$name/started" -printf '   input: %p\n'
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz: a target failed; docs/fuzzing.md says how to reproduce and minimise it" >&2
  exit 1
fi
echo "fuzz: ${#selected[@]} targets ran ${seconds}s each without a finding"
