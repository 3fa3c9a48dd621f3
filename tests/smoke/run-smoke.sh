#!/usr/bin/env bash
# Starts the real Norvanta on a drawing under Xvfb, takes screenshots of the screen until the window shows
# the sheet: many pixels of the paper colour (255,255,240) and of the grid (210,210,240).
# Usage: run-smoke.sh <norvanta> <drawing> <artifact folder>
set -euo pipefail
. "$(dirname "$0")/common.sh"

if [ "${1:-}" = "--under-xvfb" ]; then
  shoot_until shows_sheet "$PROGRAM" "$DRAWING"
  exit 0
fi

program=$1
drawing=$2
artifacts=$3
mkdir -p "$artifacts"
shot="$artifacts/smoke-norvanta.png"
rm -f "$shot"

use_own_home
# The updater is not part of the smoke test.
printf '[Others]\nupdate_auto=0\n' > "$XDG_CONFIG_HOME/Norvanta/Norvanta.conf"

export PROGRAM="$program" DRAWING="$drawing" SHOT="$shot"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --under-xvfb

[ -s "$shot" ] || { echo "no screenshot"; exit 1; }

paper=$(count "$shot" '#FFFFF0')
grid=$(count "$shot" '#D2D2F0')
echo "screenshot $shot: $paper paper pixels, $grid grid pixels"
[ "$paper" -gt 50000 ] || { echo "the sheet's paper is missing"; exit 1; }
[ "$grid" -gt 500 ] || { echo "the sheet's grid is missing"; exit 1; }
