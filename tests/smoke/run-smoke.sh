#!/usr/bin/env bash
# Starts the real Norvanta on a drawing under Xvfb, takes a screenshot of the screen and checks that the
# window shows the sheet: many pixels of the paper colour (255,255,240) and of the grid (210,210,240).
# Usage: run-smoke.sh <norvanta> <drawing> <artifact folder>
set -euo pipefail

program=$1
drawing=$2
artifacts=$3
mkdir -p "$artifacts"
shot="$artifacts/smoke-norvanta.png"
rm -f "$shot"

# A home of its own: no settings, recent files, desktop entries or socket of the user's.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
# The updater is not part of the smoke test.
mkdir -p "$XDG_CONFIG_HOME/Norvanta"
printf '[Others]\nupdate_auto=0\n' > "$XDG_CONFIG_HOME/Norvanta/Norvanta.conf"

export PROGRAM="$program" DRAWING="$drawing" SHOT="$shot"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  "$PROGRAM" "$DRAWING" > "$HOME/norvanta.out" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    if xdotool search --name "^Norvanta" > /dev/null 2>&1; then break; fi
    if ! kill -0 $pid 2> /dev/null; then echo "norvanta ended early"; cat "$HOME/norvanta.out"; exit 1; fi
    sleep 0.2
  done
  # Time to finish painting the sheet.
  sleep 2
  import -window root "$SHOT"
  kill $pid
  wait $pid || true
'

[ -s "$shot" ] || { echo "no screenshot"; exit 1; }

count() {
  convert "$shot" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:round(mean*w*h)]' info:
}
paper=$(count '#FFFFF0')
grid=$(count '#D2D2F0')
echo "screenshot $shot: $paper paper pixels, $grid grid pixels"
[ "$paper" -gt 50000 ] || { echo "the sheet's paper is missing"; exit 1; }
[ "$grid" -gt 500 ] || { echo "the sheet's grid is missing"; exit 1; }
