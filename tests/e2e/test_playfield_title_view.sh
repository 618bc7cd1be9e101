#!/bin/bash
# The playfield on screen: the sample title level (90) as the window shows it, compared pixel
# for pixel with a picture composed from the decoded tiles (lumo-data render-level): first the
# title screen's view, in the rows between its two bitmaps, then the high-score screen's view
# opened from the main menu (its strip left of the table: the table's bitmaps and texts start
# at text column 9, 40 pixels into the view).
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
[ -f GAMEDATA/LUMO1/LEVEL90.LM1 ] || e2e_fail "the sample episode has no level files"

"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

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
# The rows of the title view between the top bitmap and the bottom one (view rows 100..179).
BAND_TOP=100 BAND_H=80
for p in 0 1 2 3; do
  pamcut -left 32 -top $((32 + BAND_TOP)) -width 320 -height $BAND_H map$p.ppm >band$p.ppm
done
find_picture_offset() {
  local p at
  for p in 0 1 2 3; do
    at=$("$LUMO_PPM" find "$1" band$p.ppm 0 $BAND_TOP 16 $((12 + BAND_TOP))) &&
      { read -r bx by <<<"$at"; echo "$bx $((by - BAND_TOP))"; return; }
  done
}

# True when the view at offset ($2, $3) of screenshot $1, its leftmost $6 columns (all 320 by
# default), is the map at pixel ($4, $5).
view_is_map_at() {
  local p width=${6:-320}
  pamcut -left "$2" -top "$3" -width "$width" -height 200 "$1" >got.ppm
  for p in 0 1 2 3; do
    pamcut -left "$4" -top "$5" -width "$width" -height 200 map$p.ppm >want.ppm 2>/dev/null || return 1
    cmp -s got.ppm want.ppm && return 0
  done
  return 1
}


# The opening credits run for about 12 s, then the title screen fades in.
offset=""
until=$((SECONDS + 30))
while [ "$SECONDS" -lt "$until" ]; do
  screenshot "$win" held.ppm
  offset=$(find_picture_offset held.ppm)
  [ -n "$offset" ] && break
  sleep 0.2
done
[ -n "$offset" ] || { cp held.ppm /tmp/playfield_held_actual.ppm 2>/dev/null;
  e2e_fail "the title view does not match the composed map (actual picture in /tmp/playfield_held_actual.ppm); log: $(cat app.log)"; }
read -r ox oy <<<"$offset"

# The main menu, four items down to "High Scores", Enter: the backdrop at x = 0x54000 (1344
# pixels), y = 0x2000 (32 pixels).
open_main_menu
[ "$ox $oy" = "$offset" ] || e2e_fail "the menu's picture is at $ox,$oy, the title's at $offset"
menu_down 4
menu_enter
found=""
for _ in $(seq 1 30); do
  sleep 0.2
  screenshot "$win" scores.ppm
  if view_is_map_at scores.ppm "$ox" "$oy" 1344 32 40; then found=1; break; fi
done
[ -n "$found" ] || { cp scores.ppm /tmp/playfield_scores_actual.ppm 2>/dev/null;
  e2e_fail "the high-score view does not match the map at x 1344 (actual in /tmp/playfield_scores_actual.ppm)"; }

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
echo "PASS (picture at $ox,$oy; the title and high-score views)"
