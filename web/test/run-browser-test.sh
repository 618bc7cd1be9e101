#!/bin/bash
# Runs the browser test against a built web folder (tools/build-web.sh; default build-web/):
# makes the references from the sample episode 1 with the native tools (its font, the world map
# and level 1 composed from the data, and the native program's own screenshot of the main menu
# under Xvfb), then drives chromium through node browser-test.js. Needs chromium, node with the
# pinned ws package (npm ci here), netpbm, and Xvfb and xdotool for the native picture.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$(cd "${1:-$root/build-web}" && pwd) || { echo "no built web folder" >&2; exit 1; }
args="-scaletype=boxed -scalefactor=1 -emulatedgfx=vga"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

cmake --build "$out/native" -j"$jobs" --target lumo-data brambleby-lumo >/dev/null 2>&1 || { echo "cannot build the native tools" >&2; exit 1; }
ref=$(mktemp -d)
trap 'rm -rf "$ref"' EXIT
data="$out/sample/GAMEDATA/LUMO1"
"$out/native/lumo-data" export-graphics "$data" "$ref/art" >/dev/null &&
  "$out/native/lumo-data" render-level --plain "$data" 80 "$ref/world.png" >/dev/null 2>&1 &&
  "$out/native/lumo-data" render-level --plain "$data" 1 "$ref/level1.png" >/dev/null 2>&1 &&
  pngtopnm "$ref/art/font.png" >"$ref/font.ppm" &&
  pngtopnm "$ref/world.png" >"$ref/world.ppm" &&
  pngtopnm "$ref/level1.png" >"$ref/level1.ppm" || { echo "cannot make the references" >&2; exit 1; }

# A player's own copy for the folder input: episode 1 alone, its file names in lower case.
mkdir -p "$ref/own/GAMEDATA/lumo1" &&
  for f in "$data"/*; do cp "$f" "$ref/own/GAMEDATA/lumo1/$(basename "$f" | tr 'A-Z' 'a-z')"; done

# The native program's screenshot (Ctrl+F11) of the main menu, after Return in the credits.
native_menu() {
  local run="$ref/native" display="" xvfb app win name
  mkdir -p "$run" && cp -r "$out/sample/." "$run/" || return 1
  # Xvfb picks a free display itself and writes its number once it is ready. -noreset: without
  # it the server resets when its last client leaves, and SDL opens the display twice at start.
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$ref/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do
    display=$(head -1 "$ref/display" 2>/dev/null)
    [ -n "$display" ] && break
    sleep 0.1
  done
  [ -n "$display" ] || { echo "warning: Xvfb did not start"; kill "$xvfb" 2>/dev/null; return 1; }
  display=":$display"
  for _ in $(seq 1 100); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  (cd "$run" && DISPLAY=$display SDL_AUDIODRIVER=dummy exec "$out/native/brambleby-lumo" -startlumo1 \
    -fullscreen=false -output=surface $args >app.log 2>&1) &
  app=$!
  for _ in $(seq 1 150); do
    win=$(DISPLAY=$display xdotool search --pid "$app" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || echo "warning: no window of the native program; log: $(cat "$run/app.log")"
  if [ -n "$win" ]; then
    # A key while the episode still loads is dropped: Return comes well into the credits (they
    # last about 12 s).
    sleep 5
    DISPLAY=$display xdotool key --window "$win" Return 2>/dev/null
    sleep 4
    DISPLAY=$display xdotool key --window "$win" ctrl+F11 2>/dev/null
    sleep 1
    # New Game, entrance 1, and the CPU time of level 1 over the browser test's measuring time.
    DISPLAY=$display xdotool key --window "$win" Return 2>/dev/null
    sleep 1.5
    DISPLAY=$display xdotool keydown --window "$win" Right 2>/dev/null; sleep 0.8
    DISPLAY=$display xdotool keyup --window "$win" Right 2>/dev/null
    DISPLAY=$display xdotool keydown --window "$win" Control_L 2>/dev/null; sleep 0.15
    DISPLAY=$display xdotool keyup --window "$win" Control_L 2>/dev/null
    sleep 3
    local seconds=${LUMO_WEB_MEASURE_SECONDS:-20} c0 c1
    kill -0 "$app" 2>/dev/null || echo "warning: the native program ended early: $(tail -3 "$run/app.log")"
    c0=$(awk '{print $14 + $15}' "/proc/$app/stat" 2>/dev/null)
    sleep "$seconds"
    c1=$(awk '{print $14 + $15}' "/proc/$app/stat" 2>/dev/null)
    [ -n "$c0" ] && [ -n "$c1" ] &&
      echo "report native in level 1: the program's CPU $(awk -v a="$c0" -v b="$c1" -v s="$seconds" 'BEGIN {printf "%.1f", (b - a) / s}')% of a core over $seconds s"
  fi
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  name=$(sed -n 's/^Log: Screenshot 320x200 written to \(.*\)\.$/\1/p' "$run/app.log" | head -1)
  [ -n "$name" ] && pngtopnm "$run/$name" >"$ref/native-menu.ppm"
}
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  native_menu || echo "warning: no native picture of the main menu"
else
  echo "warning: without Xvfb and xdotool the canvas is not compared with the native program"
  export LUMO_WEB_NO_NATIVE=1
fi

[ -d "$here/node_modules/ws" ] || (cd "$here" && npm ci --no-audit --no-fund >/dev/null) || { echo "cannot install the ws package" >&2; exit 1; }
node "$here/browser-test.js" "$out" "$ref"
