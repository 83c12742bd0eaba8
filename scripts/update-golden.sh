#!/usr/bin/env bash
# Draws the golden pictures again after an intended change of how the game looks: the scripted
# tour (scripts/tour.json) into tests/golden/tour/, the gallery's (scripts/gallery-tour.json, in
# the gallery scene) into tests/golden/gallery/ and the workshop's (scripts/workshop.json) into
# tests/golden/workshop/, taken headless by the release build on Mesa's software rasteriser as the
# tests draw them. Review the changed pictures before committing them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

pim_setup
pim_build release pim
cd "$PIM_ROOT"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# draw NAME SCRIPT [PIM OPTIONS...]: the script's screenshots into tests/golden/NAME/.
draw() {
  local name=$1 script=$2
  shift 2
  local golden="$PIM_ROOT/tests/golden/$name"
  LIBGL_ALWAYS_SOFTWARE=1 "$PIM_ROOT/build/release/app/pim" --headless --data-dir "$work/$name/data" \
    --script "$script" --screenshot-dir "$work/$name/shots" "$@"
  rm -f "$golden"/*.png
  mkdir -p "$golden"
  cp "$work/$name/shots"/*.png "$golden/"
  echo "update-golden: $(ls "$golden" | wc -l) pictures in $golden"
}

draw tour "$PIM_ROOT/scripts/tour.json"
draw gallery "$PIM_ROOT/scripts/gallery-tour.json" --scene gallery
draw workshop "$PIM_ROOT/scripts/workshop.json"
