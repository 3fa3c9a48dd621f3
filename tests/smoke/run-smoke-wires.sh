#!/usr/bin/env bash
# Starts the real Norvanta on the wired drawing under Xvfb. Once the sheet shows, it draws a wire with the
# wire tool from the upper outlet of the left resistor over two corners to the upper outlet of the right
# one, and drags the left resistor 100 units to the right. Then it takes screenshots until they show the
# drawing's green wires still on their outlets: the straight wire on the dragged resistor's lower outlet has
# its jog, and its dot on the wire below is still there; the new black wire followed the resistor too.
# Usage: run-smoke-wires.sh <norvanta> <drawing> <artifact folder>
set -euo pipefail
. "$(dirname "$0")/common.sh"

# The drawing at 100 %: 2 document units a pixel, the sheet's corner at the top left of the grid's colour.
# Its resistors stand upright with outlets 100 units above and below their centres: R1 at (400, 300), R3
# at (1000, 300); the green wire W1 runs from R1's lower outlet down to (400, 600) on W2, which runs from
# (200, 600) to (1000, 600) and up to R3's lower outlet.
wire_green='#00A000'
ink_black='#000000'

# The screen pixel of a document point, from the sheet's corner found in the picture.
px() { echo $((origin_x + $1 / 2)) $((origin_y + $2 / 2)); }

# How many pixels of the colour (upper-case "#RRGGBB") lie within 2 pixels of the document point.
near() {
  local x y
  read -r x y < <(px "$2" "$3")
  convert "$1" -crop 5x5+$((x - 2))+$((y - 2)) +repage -alpha off txt:- | grep -c " $4 " || true
}

find_origin() {
  local box
  box=$(convert "$1" -alpha off -fill black +opaque '#D2D2F0' -format '%@' info:)
  origin_x=$(echo "$box" | sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\1/')
  origin_y=$(echo "$box" | sed -E 's/^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$/\2/')
}

# One step of the user, then time for the program to take it in.
step() {
  xdotool "$@"
  sleep 0.5
}
move() { step mousemove $(px "$1" "$2"); }

draw_and_drag() {
  # A click on empty paper gives the sheet the keyboard; "s" is the wire command.
  move 1400 200
  step click 1
  step key s
  move 300 150
  move 402 202
  step click 1
  move 400 100
  step click 1
  move 1000 100
  step click 1
  move 1000 202
  step click 1
  step key Escape
  move 400 300
  step mousedown 1
  move 440 300
  move 480 300
  move 500 300
  step mouseup 1
  move 1400 800
}

# What the wires show after the drag, each as "document x, y, colour, at least (1) or none (0)".
wired() {
  while read -r x y colour want; do
    local n
    n=$(near "$1" "$x" "$y" "$colour")
    if [ "$want" = 1 ] && [ "$n" -eq 0 ]; then return 1; fi
    if [ "$want" = 0 ] && [ "$n" -ne 0 ]; then return 1; fi
  done << EOF
500 450 $wire_green 1
450 500 $wire_green 1
400 550 $wire_green 1
400 450 $wire_green 0
500 150 $ink_black 1
700 100 $ink_black 1
400 150 $ink_black 0
EOF
}

# The dot of W1 on W2: a circle of 7 units' radius, outlined in the wire's colour and filled black, covers
# more of the paper around the point than the two lines that meet there.
dot() {
  local x y
  read -r x y < <(px 400 600)
  convert "$1" -crop 7x7+$((x - 3))+$((y - 3)) +repage -alpha off txt:- | grep -c -e " $wire_green " -e " $ink_black " || true
}

edited() {
  shows_sheet "$1" || return 1
  find_origin "$1"
  if [ ! -e "$HOME/drawn" ]; then
    touch "$HOME/drawn"
    draw_and_drag
    return 1
  fi
  wired "$1" && [ "$(dot "$1")" -gt 18 ]
}

if [ "${1:-}" = "--under-xvfb" ]; then
  shoot_until edited "$PROGRAM" "$DRAWING"
  exit 0
fi

program=$1
drawing=$2
artifacts=$3
mkdir -p "$artifacts"
shot="$artifacts/smoke-wires.png"
rm -f "$shot"

use_own_home
printf '[Others]\nupdate_auto=0\n' > "$XDG_CONFIG_HOME/Norvanta/Norvanta.conf"
# The program saves nothing: the drawing is a copy of the fixture.
cp "$drawing" "$HOME/wired.sxe"

export PROGRAM="$program" DRAWING="$HOME/wired.sxe" SHOT="$shot"
xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" --under-xvfb

[ -s "$shot" ] || { echo "no screenshot"; exit 1; }
[ -e "$HOME/drawn" ] || { echo "the sheet never showed"; exit 1; }
find_origin "$shot"
echo "screenshot $shot: sheet corner at $origin_x,$origin_y, $(dot "$shot") dot pixels"
wired "$shot" || { echo "the wires are not where the drag should have left them"; exit 1; }
[ "$(dot "$shot")" -gt 18 ] || { echo "the dot of the T-connection is missing"; exit 1; }
