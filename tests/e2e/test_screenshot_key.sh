#!/bin/bash
# Ctrl+F11 writes the emulated picture as a numbered PNG in the working directory and says so
# on standard error: the PNG equals the 320x200 picture the window shows (cut out of the
# window's own screenshot); each press writes the next number.
source "$LUMO_E2E_LIB"
e2e_setup
command -v pngtopnm >/dev/null || e2e_skip "netpbm not installed"
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"

# Scale 1 without stretching: the window holds the picture 1:1 inside its border.
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
win=$(e2e_wait_game "$win")

# The window's picture as 8-bit PPM, cut out of a dump of the root window (TrueColor): a dump
# of SDL's DirectColor window itself does not translate its colours faithfully.
screenshot() {
  local geo x y w h
  geo=$(xwininfo -id "$1") || e2e_fail "no window information"
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geo")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geo")
  w=$(sed -n 's/.*Width: *//p' <<<"$geo")
  h=$(sed -n 's/.*Height: *//p' <<<"$geo")
  xwd -silent -root | xwdtopnm 2>/dev/null | pamcut -left "$x" -top "$y" -width "$w" -height "$h" |
    pamdepth 255 >"$2" 2>/dev/null || e2e_fail "screenshot failed"
}

# Whether picture $2 (PPM, 320x200) stands in screenshot $1 at some offset inside the border:
# compared over the main menu's text (x 110..239, y 55..134), which stands still while the
# backdrop's sprites move.
picture_in() {
  local bx by
  pamcut -left 110 -top 55 -width 130 -height 80 "$2" >want_part.ppm 2>/dev/null || return 1
  for by in $(seq 0 12); do
    for bx in $(seq 0 16); do
      pamcut -left $((bx + 110)) -top $((by + 55)) -width 130 -height 80 "$1" >got.ppm 2>/dev/null || continue
      cmp -s got.ppm want_part.ppm && return 0
    done
  done
  return 1
}

# Waits (up to 5 s) for screenshot file $1 and its line in the log.
wait_shot() {
  local _
  for _ in $(seq 1 50); do
    [ -s "$1" ] && grep -q "$1" app.log && return 0
    sleep 0.1
  done
  e2e_fail "no $1 after Ctrl+F11; files: $(ls); log: $(cat app.log)"
}

# The main menu (a key skips the opening credits); a press is repeated until a picture and the
# window agree.
sleep 1
e2e_key "$win" Return
sleep 1
matched=""
n=0
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  sleep 0.3
  n=$((n + 1))
  name=$(printf 'brambleby-lumo-%04d.png' "$n")
  e2e_key "$win" ctrl+F11
  wait_shot "$name"
  screenshot "$win" window.ppm
  pngtopnm "$name" >shot.ppm 2>/dev/null || e2e_fail "$name is no PNG netpbm can read"
  size=$(head -c 20 shot.ppm | tr '\n' ' ' | awk '{print $2 "x" $3}')
  [ "$size" = 320x200 ] || e2e_fail "$name is $size, not 320x200"
  if picture_in window.ppm shot.ppm; then matched=$name; break; fi
done
[ -n "$matched" ] || { cp window.ppm /tmp/screenshot_window_actual.ppm; cp shot.ppm /tmp/screenshot_png_actual.ppm
  e2e_fail "no screenshot equals the window's picture (last ones in /tmp/screenshot_*_actual.ppm)"; }
grep -q "Screenshot 320x200 written to $matched" app.log || e2e_fail "the log does not name $matched: $(cat app.log)"

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
echo "PASS ($matched equals the window's picture)"
