#!/usr/bin/env bash
# Draws the golden pictures again (tests/golden/tour/) after an intended change of how the game
# looks: the scripted tour (scripts/tour.json) taken headless by the release build, on Mesa's
# software rasteriser as the tests draw it. Review the changed pictures before committing them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

pim_setup
pim_build release pim
cd "$PIM_ROOT"
golden="$PIM_ROOT/tests/golden/tour"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
LIBGL_ALWAYS_SOFTWARE=1 "$PIM_ROOT/build/release/app/pim" --headless --data-dir "$work/data" \
  --script "$PIM_ROOT/scripts/tour.json" --screenshot-dir "$work/shots"
rm -f "$golden"/*.png
mkdir -p "$golden"
cp "$work/shots"/*.png "$golden/"
echo "update-golden: $(ls "$golden" | wc -l) pictures in $golden"
