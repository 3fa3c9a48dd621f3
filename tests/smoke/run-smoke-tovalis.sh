#!/usr/bin/env bash
# Starts the real Tovalis under Xvfb and takes screenshots of the screen until its main window shows the
# toolbar (the blue, 32,96,192, of the zoom icons, the only commands enabled in an empty library window)
# and an empty library window (a white canvas, 255,255,255, between rulers whose outside is 224,224,224).
# Usage: run-smoke-tovalis.sh <tovalis> <artifact folder>
set -euo pipefail
. "$(dirname "$0")/common.sh"

toolbar_blue() { count "$1" '#2060C0'; }
canvas_white() { count "$1" '#FFFFFF'; }
ruler_grey() { count "$1" '#E0E0E0'; }

shows_window() {
  [ "$(toolbar_blue "$1")" -gt 10 ] && [ "$(canvas_white "$1")" -gt 100000 ] && [ "$(ruler_grey "$1")" -gt 300 ]
}

# Tovalis ignores its arguments: one is given to show that it still opens one empty library window.
if [ "${1:-}" = "--under-xvfb" ]; then
  shoot_until shows_window "$PROGRAM" ignored.npd
  exit 0
fi

program=$1
artifacts=$2
mkdir -p "$artifacts"
shot="$artifacts/smoke-tovalis.png"
rm -f "$shot"

use_own_home

export PROGRAM="$program" SHOT="$shot"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --under-xvfb

[ -s "$shot" ] || { echo "no screenshot"; exit 1; }

blue=$(toolbar_blue "$shot")
white=$(canvas_white "$shot")
grey=$(ruler_grey "$shot")
echo "screenshot $shot: $blue icon blue, $white canvas white, $grey ruler grey pixels"
[ "$blue" -gt 10 ] || { echo "the toolbar is missing"; exit 1; }
[ "$white" -gt 100000 ] || { echo "the library window's canvas is missing"; exit 1; }
[ "$grey" -gt 300 ] || { echo "the library window's rulers are missing"; exit 1; }
