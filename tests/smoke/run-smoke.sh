#!/usr/bin/env bash
# Starts the real Norvanta on a drawing under Xvfb, takes screenshots of the screen until the window shows
# the sheet: many pixels of the paper colour (255,255,240) and of the grid (210,210,240).
# Usage: run-smoke.sh <norvanta> <drawing> <artifact folder>
set -euo pipefail

# The pixels of one colour in a picture.
count() {
  convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

shows_sheet() {
  [ "$(count "$1" '#FFFFF0')" -gt 50000 ] && [ "$(count "$1" '#D2D2F0')" -gt 500 ]
}

# Under Xvfb: the screen is taken until it shows the sheet or the program has had 60 seconds, so how
# long the start takes decides only when the check passes.
if [ "${1:-}" = "--under-xvfb" ]; then
  "$PROGRAM" "$DRAWING" > "$HOME/norvanta.out" 2>&1 &
  pid=$!
  deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    if ! kill -0 $pid 2> /dev/null; then echo "norvanta ended early"; cat "$HOME/norvanta.out"; exit 1; fi
    if xdotool search --name "^Norvanta" > /dev/null 2>&1 && import -window root "$SHOT" 2> /dev/null \
      && shows_sheet "$SHOT"; then
      break
    fi
    sleep 0.2
  done
  kill $pid
  wait $pid || true
  exit 0
fi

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
xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --under-xvfb

[ -s "$shot" ] || { echo "no screenshot"; exit 1; }

paper=$(count "$shot" '#FFFFF0')
grid=$(count "$shot" '#D2D2F0')
echo "screenshot $shot: $paper paper pixels, $grid grid pixels"
[ "$paper" -gt 50000 ] || { echo "the sheet's paper is missing"; exit 1; }
[ "$grid" -gt 500 ] || { echo "the sheet's grid is missing"; exit 1; }
