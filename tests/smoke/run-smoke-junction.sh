#!/usr/bin/env bash
# Starts the real Norvanta under Xvfb on a copy of a drawing with a horizontal and a vertical wire that
# cross, each in a colour nothing else on the screen has; gives Insert > Junction, clicks a few pixels
# beside the crossing and looks for the black dot on it; saves, starts the program again on the file and
# looks for the dot once more.
# Usage: run-smoke-junction.sh <norvanta> <drawing> <artifact folder>
set -euo pipefail
. "$(dirname "$0")/common.sh"

# The colours of the horizontal and the vertical wire.
ACROSS='#0102FA'
DOWN='#03FA05'

shows_wires() {
  [ "$(count "$1" "$ACROSS")" -gt 100 ] && [ "$(count "$1" "$DOWN")" -gt 100 ]
}

# The middle of the pixels of one colour in a picture, as "x y".
middle_of() {
  convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -trim \
    -format '%[fx:page.x+w/2] %[fx:page.y+h/2]' info: | awk '{ printf "%d %d\n", $1, $2 }'
}

# Black pixels in the 15 x 15 pixels around the crossing of $CROSSING_X, $CROSSING_Y.
dot_pixels() {
  convert "$1" -alpha off -crop "15x15+$((CROSSING_X - 7))+$((CROSSING_Y - 7))" +repage \
    -fill white +opaque '#000000' -format '%[fx:round((1-mean)*w*h)]' info:
}

shows_dot() {
  shows_wires "$1" && [ "$(dot_pixels "$1")" -gt 15 ]
}

# Takes the screen into $SHOT until the check passes; fails after 60 seconds or when the program ended.
wait_for_screen() {
  local check=$1 pid=$2 deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2> /dev/null || { echo "norvanta ended early"; cat "$HOME/norvanta.out"; return 1; }
    if xdotool search --pid "$pid" --name "^Norvanta" > /dev/null 2>&1 && import -window root "$SHOT" 2> /dev/null \
      && "$check" "$SHOT"; then
      return 0
    fi
    sleep 0.2
  done
  echo "the screen never passed $check"
  return 1
}

under_xvfb() {
  "$PROGRAM" "$DRAWING" > "$HOME/norvanta.out" 2>&1 &
  local pid=$!
  wait_for_screen shows_wires $pid
  read -r CROSSING_X _ < <(middle_of "$SHOT" "$DOWN")
  read -r _ CROSSING_Y < <(middle_of "$SHOT" "$ACROSS")
  export CROSSING_X CROSSING_Y
  echo "the wires cross at pixel $CROSSING_X,$CROSSING_Y"
  [ "$(dot_pixels "$SHOT")" -le 15 ] || { cp "$SHOT" "$ARTIFACTS/smoke-junction-before.png"; echo "a dot before any junction"; return 1; }

  local window
  window=$(xdotool search --pid $pid --name "^Norvanta" | head -1)
  xdotool windowfocus --sync "$window" || true
  # A click on empty paper gives the sheet the keyboard.
  xdotool mousemove $((CROSSING_X + 60)) $((CROSSING_Y + 60)) click 1
  xdotool key --clearmodifiers alt+i
  sleep 0.5
  xdotool key j
  sleep 0.5
  # 3 and 2 pixels beside the crossing are 6 and 4 units at 100 %: within the junction tool's reach.
  xdotool mousemove $((CROSSING_X + 3)) $((CROSSING_Y + 2))
  sleep 0.3
  xdotool mousemove $((CROSSING_X + 4)) $((CROSSING_Y + 2)) click 1
  wait_for_screen shows_dot $pid
  cp "$SHOT" "$ARTIFACTS/smoke-junction.png"
  xdotool key --clearmodifiers ctrl+s
  local deadline=$((SECONDS + 30))
  until grep -q '^<junction>$' "$DRAWING"; do
    [ $SECONDS -lt $deadline ] || { echo "the drawing was not saved with its junction"; return 1; }
    sleep 0.2
  done
  kill $pid
  wait $pid || true

  rm -f "$SHOT"
  "$PROGRAM" "$DRAWING" > "$HOME/norvanta.out" 2>&1 &
  pid=$!
  wait_for_screen shows_dot $pid
  cp "$SHOT" "$ARTIFACTS/smoke-junction-reopened.png"
  kill $pid
  wait $pid || true
}

if [ "${1:-}" = "--under-xvfb" ]; then
  under_xvfb
  exit 0
fi

program=$1
artifacts=$3
mkdir -p "$artifacts"
use_own_home
printf '[Others]\nupdate_auto=0\n' > "$XDG_CONFIG_HOME/Norvanta/Norvanta.conf"
drawing="$home/crossing.sxe"
cp "$2" "$drawing"
rm -f "$artifacts/smoke-junction.png" "$artifacts/smoke-junction-reopened.png"

export PROGRAM="$program" DRAWING="$drawing" SHOT="$home/screen.png" ARTIFACTS="$artifacts"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --under-xvfb

[ -s "$artifacts/smoke-junction.png" ] || { echo "no screenshot with the junction"; exit 1; }
[ -s "$artifacts/smoke-junction-reopened.png" ] || { echo "no screenshot of the reopened drawing"; exit 1; }
echo "screenshots $artifacts/smoke-junction.png and smoke-junction-reopened.png show the dot on the crossing"
