#!/bin/bash
# A game saved with F5 on the world map and continued in a new run, then the quit to DOS.
# Run 1: New Game, the hero walks right into the wall beside entrance 1, F5 and position 3
# write SAVED3.LM1 (92 bytes); Esc and D show the episode's exit screen, a key ends the program
# with status 0, and brambleby-lumo.cfg and CTLPANEL.LM1 are written. The score and lives in the
# file are then set to values a new game cannot have (45678 points, 3 lives). Run 2: Continue
# Game and position 3 put the hero back where he saved, found by his map sprite (36) at the
# saved position in the saved view, and the status window (Space) shows the file's score, the
# next extra life at 60000 and three lives icons, and stays after Space is released until a key.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 80 world.png >/dev/null 2>render.log ||
  e2e_fail "render-level 80 failed: $(cat render.log)"
pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
pngtopnm world.png >world.ppm 2>/dev/null || e2e_fail "cannot convert world.png"
pngtopnm art/sprite_036.png >sprite.ppm 2>/dev/null || e2e_fail "cannot convert sprite 36"
pngtopnm art/sprite_036_mask.png | ppmtopgm | pnminvert >alpha.pgm 2>/dev/null || e2e_fail "cannot convert the mask"

E2E_ACTUAL=saved_game
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

# Little-endian i32 at byte $2 of file $1.
i32_at() {
  local v
  v=$(od -An -t d4 -j "$2" -N 4 "$1" | tr -d ' ')
  echo "$v"
}
# Writes the little-endian u16 $3 at byte $2 of file $1.
put_u16() {
  printf "$(printf '\\x%02x\\x%02x' $(($3 & 255)) $(($3 >> 8 & 255)))" |
    dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}
put_i32() {
  put_u16 "$1" "$2" $(($3 & 65535))
  put_u16 "$1" $(($2 + 2)) $(($3 >> 16 & 65535))
}

# ---- Run 1: save on the map, quit to DOS.
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
open_main_menu
menu_enter # New Game
# The map's first view: "   Lumos Left" in the lives window goes, the map stays.
wait_map
press Right
press Right
[ ! -e SAVED3.LM1 ] || e2e_fail "SAVED3.LM1 exists before the save"
e2e_key "$win" F5
wait_text 14 11 "Which game position"
e2e_key "$win" 3
wait_text 10 11 "You can continue this game"
[ "$(stat -c %s SAVED3.LM1 2>/dev/null)" = 92 ] || e2e_fail "F5 and 3 did not write a 92-byte SAVED3.LM1; log: $(cat app.log)"
e2e_key "$win" Return
until=$((SECONDS + 10))
while shot now.ppm && shows_text now.ppm 10 11 "You can continue this game"; do
  [ "$SECONDS" -lt "$until" ] || e2e_fail "Return did not close the saved-game message"
  sleep 0.1
done
[ ! -e CTLPANEL.LM1 ] || e2e_fail "CTLPANEL.LM1 exists before the quit"
[ ! -e brambleby-lumo.cfg ] || e2e_fail "brambleby-lumo.cfg exists before the quit"
e2e_key "$win" Escape
wait_text 14 11 "Quit to (D)os or"
e2e_key "$win" d
# The exit screen: the sample episode's box, its first line "Thank you for playing!" in white
# on blue at row 5, column 7 of the text screen (9 x 16 cells inside the 8/7-pixel border).
# The glyphs' pixels (16 lines, 9 digits a cell) as ppm_tool mask shows them.
font_mask() {
  local r i x b line font
  read -r -d '' -a font < <(od -An -v -t u1 "$E2E_FONT")
  for r in $(seq 0 15); do
    line=""
    for ((i = 0; i < ${#1}; i++)); do
      b=${font[$(($(printf '%d' "'${1:i:1}") * 16 + r))]}
      for x in 7 6 5 4 3 2 1 0; do line+=$(((b >> x) & 1)); done
      line+=0
    done
    echo "$line"
  done
}
thanks="Thank you for playing!"
font_mask "$thanks" >thanks_want.txt
exit_screen=""
until=$((SECONDS + 10))
while [ "$SECONDS" -lt "$until" ]; do
  xwd -silent -id "$win" >shot.xwd 2>/dev/null && "$LUMO_PPM" convert shot.xwd exit.ppm 2>/dev/null &&
    [ "$("$LUMO_PPM" pixel exit.ppm $((8 + 6 * 9)) $((7 + 5 * 16)))" = 0000AA ] &&
    "$LUMO_PPM" mask exit.ppm $((8 + 7 * 9)) $((7 + 5 * 16)) $((${#thanks} * 9)) 16 FFFFFF >thanks_got.txt &&
    cmp -s thanks_got.txt thanks_want.txt && { exit_screen=1; break; }
  sleep 0.1
done
[ -n "$exit_screen" ] || { cp exit.ppm /tmp/saved_game_exit_actual.ppm 2>/dev/null
  e2e_fail "Esc and D did not show the exit screen (actual in /tmp/saved_game_exit_actual.ppm); log: $(cat app.log)"; }
[ "$(e2e_wait_exit 1)" = timeout ] || e2e_fail "the program ended before a key on the exit screen"
e2e_key "$win" Return
status=$(e2e_wait_exit 10)
[ "$status" = 0 ] || e2e_fail "exit status $status after the exit screen; log: $(cat app.log)"
[ "$(stat -c %s CTLPANEL.LM1 2>/dev/null)" = 44 ] || e2e_fail "the quit did not write a 44-byte CTLPANEL.LM1"
grep -q '^output=surface$' brambleby-lumo.cfg 2>/dev/null || e2e_fail "the quit did not write brambleby-lumo.cfg"

mx=$(i32_at SAVED3.LM1 58)
my=$(i32_at SAVED3.LM1 62)
sx=$(i32_at SAVED3.LM1 66)
sy=$(i32_at SAVED3.LM1 70)
[ "$((mx >> 12))" -gt 14 ] || e2e_fail "the saved position ($mx, $my) is not right of the start cell (14, 14)"
[ "$(od -An -t u2 -j 50 -N 2 SAVED3.LM1 | tr -d ' ')" = 4 ] || e2e_fail "the saved game does not hold 4 lives"
put_i32 SAVED3.LM1 54 45678
put_u16 SAVED3.LM1 50 3

# ---- Run 2: Continue Game, position 3.
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
open_main_menu
menu_down 1
menu_enter
wait_text 14 11 "Continue Which Game?"
e2e_key "$win" 3

# The hero stands at the saved position in the saved view: sprite 36 over the map there (the
# sprite lands on an even pixel column).
vx=$((sx >> 8)) vy=$((sy >> 8))
hx=$(((mx - sx) >> 8)) hy=$(((my - sy) >> 8))
pamcut -left "$vx" -top "$vy" -width 320 -height 200 world.ppm >view.ppm || e2e_fail "the saved view lies off the map"
found="" until=$((SECONDS + 10))
while [ "$SECONDS" -lt "$until" ]; do
  shot map.ppm
  for x in $((hx & ~1)) $hx; do
    pamcut -left "$x" -top "$hy" -width 16 -height 16 view.ppm >under.ppm
    pamcomp -alpha=alpha.pgm sprite.ppm under.ppm >want.ppm 2>/dev/null
    pamcut -left $((ox + x)) -top $((oy + hy)) -width 16 -height 16 map.ppm >got.ppm 2>/dev/null || continue
    if cmp -s <(pamtopnm -plain got.ppm) <(pamtopnm -plain want.ppm); then found=1; break 2; fi
  done
  sleep 0.05
done
[ -n "$found" ] || { cp map.ppm /tmp/saved_game_map_actual.ppm
  e2e_fail "the hero is not at the saved place ($hx, $hy) of the view (actual in /tmp/saved_game_map_actual.ppm); log: $(cat app.log)"; }

# The lives window of the map's entry ("   Lumos Left" from column 16 of row 10) waits for a
# key, and a Space pressed meanwhile ends that wait instead of opening the status window: it is
# pressed once the lives window has gone.
until=$((SECONDS + 3))
while [ "$SECONDS" -lt "$until" ]; do
  shot now.ppm
  shows_text now.ppm 19 10 "Lumos Left" && break
  sleep 0.05
done
lives_gone="" until=$((SECONDS + 10))
while [ "$SECONDS" -lt "$until" ]; do
  shot now.ppm
  shows_text now.ppm 19 10 "Lumos Left" || { lives_gone=1; break; }
  sleep 0.05
done
[ -n "$lives_gone" ] || { cp now.ppm /tmp/saved_game_map_actual.ppm
  e2e_fail "the lives window stays on the map (actual in /tmp/saved_game_map_actual.ppm)"; }

# The status window: columns 10..37, rows 6..18 inside the frame. Space is held for less than
# the keyboard's repeat delay: a repeat is a key with a character, which closes the window, and
# the still-held key opens it again. Released, the window stays until a key.
press space
wait_text 10 6 "    SCORE     EXTRA LUMO AT " 128
wait_text 15 7 "45678"
wait_text 31 7 "60000"
# The lives icons, two cells apart from column 11 of row 9: three drawn, the fourth cell blank.
glyph 32
shot status.ppm
for k in 0 1 2 3; do
  pamcut -left $((ox + (11 + 2 * k - 4) * 8)) -top $((oy + 9 * 8)) -width 8 -height 8 status.ppm >icon.ppm
  if [ "$k" -lt 3 ]; then
    cmp -s icon.ppm glyph32.ppm && { cp status.ppm /tmp/saved_game_status_actual.ppm
      e2e_fail "no lives icon $k in the status window (actual in /tmp/saved_game_status_actual.ppm)"; }
  else
    cmp -s icon.ppm glyph32.ppm || { cp status.ppm /tmp/saved_game_status_actual.ppm
      e2e_fail "a fourth lives icon for three lives (actual in /tmp/saved_game_status_actual.ppm)"; }
  fi
done
# A key closes it: the refreshes put the map back.
e2e_key "$win" Return
closed="" until=$((SECONDS + 10))
while [ "$SECONDS" -lt "$until" ]; do
  shot now.ppm
  shows_text now.ppm 10 6 "    SCORE     EXTRA LUMO AT " 128 || { closed=1; break; }
  sleep 0.05
done
[ -n "$closed" ] || { cp now.ppm /tmp/saved_game_status_actual.ppm
  e2e_fail "the status window stays after a key (actual in /tmp/saved_game_status_actual.ppm)"; }

e2e_close_window "$win"
status=$(e2e_wait_exit 10)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
echo "PASS (saved on the map, continued at the same place with the file's score and lives, quit to DOS)"
