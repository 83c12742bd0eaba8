#!/usr/bin/env bash
# Sets up the machine, builds Pim and runs it. Arguments go to the game (see `--help`).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

pim_setup
pim_build release pim
cd "$PIM_ROOT"
if [ $# -eq 0 ]; then
  set -- --headless
fi
exec "$PIM_ROOT/build/release/app/pim" "$@"
