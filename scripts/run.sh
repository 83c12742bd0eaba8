#!/usr/bin/env bash
# Sets up, builds and runs Pim. Arguments go to the game (see `--help`).
#
# With no arguments: on a machine with a display the game opens its window; without one it takes
# the scripted tour headless (scripts/tour.json: splash, menu, a new profile renamed,
# then level 1 through the loading screen) and leaves its screenshots in build/tour/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

pim_setup
pim_build release pim
cd "$PIM_ROOT"
pim="$PIM_ROOT/build/release/app/pim"
if [ $# -gt 0 ]; then
  exec "$pim" "$@"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$pim"
fi

tour="$PIM_ROOT/build/tour"
rm -rf "$tour"
mkdir -p "$tour"
echo "pim: no display here, so taking the scripted tour headless"
# The tour plays on a profile store of its own, so it starts from a first run every time and
# leaves the player's saved state alone.
"$pim" --headless --data-dir "$tour/data" --script "$PIM_ROOT/scripts/tour.json" \
  --screenshot-dir "$tour"
echo "pim: the tour's screenshots are in $tour/"
