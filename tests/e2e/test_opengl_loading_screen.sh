#!/bin/bash
# The loading screen (the 80x25 console of the boot) through OpenGL: held in place by a named
# pipe in the place of EGAHEAD, so the program waits in its open, the window's picture through
# each path equals the software surface's picture of the same screen.
source "$LUMO_E2E_LIB"
source "$(dirname "$LUMO_E2E_LIB")/opengl_lib.sh"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
head=GAMEDATA/LUMO1/EGAHEAD.LM1
mv "$head" egahead.real

# Holds the boot at its loading lines with the given arguments and takes four pictures
# (prefix $1), then lets the boot go on and closes the game's window. A writer holds the pipe:
# its open returns once the program has opened the pipe too, and the program then waits in its
# read until the writer sends the file.
loading_shots() {
  local prefix=$1 win i feeder
  shift
  rm -f "$head" opened go
  mkfifo "$head"
  { exec 3>"$head"; : >opened
    while [ ! -e go ]; do sleep 0.05; done
    cat egahead.real >&3; } &
  feeder=$!
  e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=2 -emulatedgfx=vga "$@"
  win=$(e2e_window)
  for i in $(seq 1 200); do [ -e opened ] && break; sleep 0.05; done
  [ -e opened ] || e2e_fail "the program did not open EGAHEAD.LM1 in 10 s; log: $(cat app.log)"
  win=$(e2e_window)
  for i in 1 2 3 4; do
    gl_screenshot "$win" "$prefix$i.ppm"
    sleep 0.1
  done
  : >go
  win=$(e2e_wait_game "$win")
  gl_stop "$win"
  kill "$feeder" 2>/dev/null
  wait "$feeder" 2>/dev/null
}

# The picture without text row 4, where the cursor sits: the boot stops in the middle of its
# blink, in whichever phase the last presentation had. At scale 2 the rows are 32 pixels high
# below a 14-pixel border.
without_cursor_row() {
  pamcut -top 0 -height 142 "$1" >top.ppm
  pamcut -top 174 "$1" >bottom.ppm
  pamcat -tb top.ppm bottom.ppm >"$2" 2>/dev/null || pnmcat -tb top.ppm bottom.ppm >"$2"
  [ -s "$2" ] || e2e_fail "cannot cut the cursor row out of $1"
}

loading_shots surface -output=surface
for i in 1 2 3 4; do without_cursor_row "surface$i.ppm" "surface-cut$i.ppm"; done
# The loading lines are there: light grey text on black.
grey=$("$LUMO_PPM" count surface1.ppm AAAAAA)
[ "$grey" -gt 1000 ] || e2e_fail "the surface shows no loading lines ($grey grey pixels)"

configs=(
  "plain11 -glversion=1.1 -bilinear=false"
  "plain20 -glversion=2.0 -bilinear=false -gpupalcycling=false"
  "palette20 -glversion=2.0 -bilinear=false -gpupalcycling=true"
  "offscreen11 -glversion=1.1 -bilinear=true -offscreen=true"
  "offscreen20 -glversion=2.0 -bilinear=true -offscreen=true -gpupalcycling=true"
)
for c in "${configs[@]}"; do
  read -r name args <<<"$c"
  # shellcheck disable=SC2086
  loading_shots "$name-" -output=opengl $args
  gl_require_context
  if grep -q "Reverting to software surface" app.log; then e2e_fail "$name fell back: $(cat app.log)"; fi
  same=""
  for i in 1 2 3 4; do
    without_cursor_row "$name-$i.ppm" cut.ppm
    gl_equals_any cut.ppm surface-cut*.ppm && { same=1; break; }
  done
  [ -n "$same" ] || { cp "$name-1.ppm" "/tmp/opengl_loading_$name.ppm" 2>/dev/null;
    e2e_fail "$name: the loading screen differs from the surface's (actual in /tmp/opengl_loading_$name.ppm)"; }
done
echo "PASS"
