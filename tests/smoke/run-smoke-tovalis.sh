#!/usr/bin/env bash
# Starts the real Tovalis under Xvfb and takes screenshots of the screen until its main window shows the
# toolbar (the blue, 32,96,192, of the zoom icons) and a library window (a white canvas, 255,255,255,
# between rulers whose outside is 224,224,224); then a click on a group of the library bar lists the shipped
# parts of that group and a click below them loads the one listed last, until the canvas shows the part
# (black, 0,0,0) over its grid (220,220,255), which is drawn only under a loaded part.
# Usage: run-smoke-tovalis.sh <tovalis> <artifact folder>
set -euo pipefail
. "$(dirname "$0")/common.sh"

toolbar_blue() { count "$1" '#2060C0'; }
canvas_white() { count "$1" '#FFFFFF'; }
ruler_grey() { count "$1" '#E0E0E0'; }

# Within the canvas only: the screen around the window is black too.
part_black() {
  convert "$1" -crop 500x450+240+90 +repage -alpha off -negate -fill black +opaque '#FFFFFF' \
    -format '%[fx:round(mean*w*h)]' info:
}
grid_blue() { count "$1" '#DCDCFF'; }

shows_window() {
  [ "$(toolbar_blue "$1")" -gt 10 ] && [ "$(canvas_white "$1")" -gt 100000 ] && [ "$(ruler_grey "$1")" -gt 300 ]
}

# The library bar is at the window's left, its group tree from y 80, its item list from y 330 to 575; the
# canvas lies right of it.
loads_part() {
  shows_window "$1" || return 1
  [ "$(grid_blue "$1")" -gt 500 ] && [ "$(part_black "$1")" -gt 2000 ] && return 0
  local window
  window=$(xdotool search --name "^Norvanta" | head -1)
  xdotool mousemove --window "$window" 60 110 click 1 mousemove --window "$window" 60 560 click 1
  return 1
}

# Tovalis ignores its arguments: one is given to show that it still opens one empty library window.
if [ "${1:-}" = "--under-xvfb" ]; then
  shoot_until loads_part "$PROGRAM" ignored.npd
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
black=$(part_black "$shot")
grid=$(grid_blue "$shot")
echo "screenshot $shot: $blue icon blue, $white canvas white, $grey ruler grey, $black part black, $grid grid pixels"
[ "$blue" -gt 10 ] || { echo "the toolbar is missing"; exit 1; }
[ "$white" -gt 100000 ] || { echo "the library window's canvas is missing"; exit 1; }
[ "$grey" -gt 300 ] || { echo "the library window's rulers are missing"; exit 1; }
[ "$grid" -gt 500 ] && [ "$black" -gt 2000 ] || { echo "no part was loaded from the library bar"; exit 1; }
