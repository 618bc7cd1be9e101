#!/bin/bash
# The playfield on screen: the sample title level (90) as the window shows it, compared pixel
# for pixel with a picture composed from the decoded tiles (lumo-data render-level), first held
# at the title screen's view (Home), then while it scrolls (Space) at whatever view it reached.
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
[ -f GAMEDATA/LUMO1/LEVEL90.LM1 ] || e2e_fail "the sample episode has no level files"

# Scale 1 without stretching: the window holds the 320x200 picture 1:1 inside its border.
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)

# The window's picture as 8-bit PPM. SDL's window may use a DirectColor visual, whose own
# colormap a window dump does not translate faithfully, so the picture is cut out of a dump of
# the root window (TrueColor) at the window's place instead.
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

# The expected map in all four animation phases, without the info marks.
for p in 0 1 2 3; do
  "$LUMO_DATA" render-level --plain --phase $p GAMEDATA/LUMO1 90 map$p.png >/dev/null 2>render.log ||
    e2e_fail "render-level failed: $(cat render.log)"
  pngtopnm map$p.png >map$p.ppm 2>/dev/null || e2e_fail "cannot convert map$p.png"
done

# Finds the 320x200 picture in screenshot $1 at a border offset; prints "x y" or nothing.
find_picture_offset() {
  local bx by p
  for p in 0 1 2 3; do
    pamcut -left 32 -top 32 -width 320 -height 200 map$p.ppm >want.ppm
    for by in $(seq 0 12); do
      for bx in $(seq 0 16); do
        pamcut -left "$bx" -top "$by" -width 320 -height 200 "$1" >got.ppm 2>/dev/null || continue
        if cmp -s got.ppm want.ppm; then echo "$bx $by"; return; fi
      done
    done
  done
}

# Whether the picture in screenshot $1 at offset $2 $3 shows the map at pixel position x of
# the playfield (y fixed at the title row); prints x or nothing.
find_view_x() {
  local x p
  pamcut -left "$2" -top "$3" -width 320 -height 200 "$1" >got.ppm
  for x in $(seq 32 700); do
    for p in 0 1 2 3; do
      pamcut -left "$x" -top 32 -width 320 -height 200 map$p.ppm >want.ppm 2>/dev/null || return
      if cmp -s got.ppm want.ppm; then echo "$x"; return; fi
    done
  done
}

# Held at the title view: the window shows the map from pixel (32, 32), whole tiles.
offset=""
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  e2e_key "$win" Home
  sleep 0.5
  screenshot "$win" held.ppm
  offset=$(find_picture_offset held.ppm)
  [ -n "$offset" ] && break
done
[ -n "$offset" ] || { cp held.ppm /tmp/playfield_held_actual.ppm 2>/dev/null;
  e2e_fail "the title view does not match the composed map (actual picture in /tmp/playfield_held_actual.ppm); log: $(cat app.log)"; }
read -r ox oy <<<"$offset"

# Scrolling: later pictures show the map further right, at pixel views the picture can be
# found at, fine scroll included.
e2e_key "$win" space
sleep 1
screenshot "$win" moving1.ppm
x1=$(find_view_x moving1.ppm "$ox" "$oy")
[ -n "$x1" ] || { cp moving1.ppm /tmp/playfield_moving_actual.ppm 2>/dev/null;
  e2e_fail "a scrolled view does not match the map at any position (actual in /tmp/playfield_moving_actual.ppm)"; }
[ "$x1" -gt 32 ] || e2e_fail "the view did not scroll (still at x $x1)"
sleep 1
screenshot "$win" moving2.ppm
x2=$(find_view_x moving2.ppm "$ox" "$oy")
[ -n "$x2" ] || e2e_fail "the second scrolled view does not match the map"
[ "$x2" -gt "$x1" ] || e2e_fail "the view did not move on: $x1 then $x2"

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
echo "PASS (picture at $ox,$oy; views at x $x1 and $x2)"
