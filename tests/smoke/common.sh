# Shared by the smoke tests: sourced, not run.

# The pixels of one colour in a picture.
count() {
  convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# Norvanta's sheet is on the screen: many pixels of the paper colour (255,255,240) and of the grid
# (210,210,240).
shows_sheet() {
  [ "$(count "$1" '#FFFFF0')" -gt 50000 ] && [ "$(count "$1" '#D2D2F0')" -gt 500 ]
}

# A home of the test's own: no settings, recent files, desktop entries or socket of the user's. It is
# removed when the script ends.
use_own_home() {
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
  export XDG_RUNTIME_DIR="$home/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Norvanta" && chmod 700 "$XDG_RUNTIME_DIR"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# Under Xvfb: starts the program (with the arguments given), its output in $HOME/<name>.out, and takes the
# screen into $SHOT until its window is there and the check (a function given the picture) passes, or the
# program has had 60 seconds, so how long the start takes decides only when the check passes. Then the
# program is ended. Fails when the program ends before.
shoot_until() {
  local check=$1 name
  shift
  name=$(basename "$1")
  "$@" > "$HOME/$name.out" 2>&1 &
  local pid=$!
  local deadline=$((SECONDS + 60))
  while [ $SECONDS -lt $deadline ]; do
    if ! kill -0 $pid 2> /dev/null; then echo "$name ended early"; cat "$HOME/$name.out"; return 1; fi
    if xdotool search --pid $pid --name "^Norvanta" > /dev/null 2>&1 && import -window root "$SHOT" 2> /dev/null \
      && "$check" "$SHOT"; then
      break
    fi
    sleep 0.2
  done
  kill $pid
  wait $pid || true
}
