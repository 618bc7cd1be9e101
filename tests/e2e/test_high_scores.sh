#!/bin/bash
# The high scores with real keys: a first run creates SCORES.LM1 with the default table, the
# main menu's High Scores item shows it in the episode's style (names from column 9, scores
# ending at column 28, one entry every second row from row 8, in the highlighted font), and
# F3 then redefines the jump key to J, and the quit to DOS (Esc, Y, a key on the exit screen)
# writes the control-panel file with it, which the next run keeps (closing its window writes
# no control panel).
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 gfx >export.log 2>&1 || e2e_fail "export failed: $(cat export.log)"
pngtopnm gfx/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 1 map.png >/dev/null 2>render.log ||
  e2e_fail "render-level failed: $(cat render.log)"
pngtopnm map.png >map.ppm 2>/dev/null || e2e_fail "cannot convert map.png"

e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)

E2E_ACTUAL=high_scores
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

# The credits are running (the logo rises from the second second on): a key skips to the menu.
open_main_menu

[ "$(stat -c %s SCORES.LM1 2>/dev/null)" = 203 ] || e2e_fail "no 203-byte SCORES.LM1 after the start"

# Down four times and Enter: the high-score screen.
menu_down 4
menu_enter
wait_text 9 8 "Fobby" 128
wait_text 9 16 "Snurlile" 128
wait_text 9 12 "Zzapp!" 128
wait_text 9 20 "Fobby" 128
wait_text 26 8 "100" 128
wait_text 26 20 "100" 128

# Waits (up to 10 s) until text $2 shows anywhere in the window (when $1 is "shows") or has
# gone (when $1 is "gone").
wait_anywhere() {
  local until=$((SECONDS + 10))
  text_picture "$2"
  while :; do
    shot now.ppm
    if "$LUMO_PPM" find now.ppm "$text_pic" 0 0 400 300 >/dev/null; then
      [ "$1" = shows ] && return 0
    else
      [ "$1" = gone ] && return 0
    fi
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.05
  done
  cp now.ppm /tmp/${E2E_ACTUAL}_actual.ppm
  e2e_fail "'$2' $([ "$1" = shows ] && echo "does not show" || echo "stays") (actual in /tmp/${E2E_ACTUAL}_actual.ppm)"
}

# F3, then 8 and J: J becomes button 1 (the jump); a letter leaves the keyboard setup.
e2e_key "$win" F3
wait_anywhere shows "Modify which action:"
hold_key 8
wait_anywhere shows "Press the new key:"
hold_key j
wait_anywhere gone "Press the new key:"
hold_key a
wait_anywhere gone "Modify which action:"

[ ! -e CTLPANEL.LM1 ] || e2e_fail "CTLPANEL.LM1 exists before the quit"
# Esc and Y: the exit screen, in the text mode's larger window; a key then ends the program.
# A key sent at once after a screen shows is at times not taken, so each is sent again while
# nothing has changed.
game_size=$(e2e_window_size "$win")
for _ in 1 2 3; do
  [ "$(e2e_window_size "$win")" = "$game_size" ] || break
  e2e_key "$win" Escape
  wait_text 18 12 "Quit (Y/N)?"
  for _ in 1 2 3; do
    e2e_key "$win" y
    for _ in $(seq 1 20); do
      [ "$(e2e_window_size "$win")" = "$game_size" ] || break 3
      sleep 0.05
    done
  done
done
[ "$(e2e_window_size "$win")" != "$game_size" ] || e2e_fail "Esc and Y did not show the exit screen"
for _ in 1 2 3 4 5; do
  e2e_key "$win" space
  e2e_wait_exit 2 >status.txt
  [ "$(cat status.txt)" = timeout ] || break
done
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt); log: $(cat app.log)"
[ "$(stat -c %s CTLPANEL.LM1 2>/dev/null)" = 44 ] || e2e_fail "no 44-byte CTLPANEL.LM1 after the end"
# The defaults (sound on, keyboard for player 1, the arrows and the six-key block, Alt), but J
# for button 1.
[ "$(od -An -tx1 -N4 CTLPANEL.LM1 | tr -d ' ')" = 01000000 ] || e2e_fail "unexpected control panel start"
[ "$(od -An -tx1 -j34 CTLPANEL.LM1 | tr -d ' \n')" = 48494d51504f4b472438 ] || e2e_fail "unexpected keys"

# The next run reads the file and writes the same setup back at its end.
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
# The control-panel file is read before the game's video mode opens.
win=$(e2e_wait_game "$win")
e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "second run: exit status $(cat status.txt); log: $(cat app.log)"
[ "$(od -An -tx1 -j42 -N1 CTLPANEL.LM1 | tr -d ' \n')" = 24 ] || e2e_fail "the next run lost the J key"
echo "PASS (picture at $ox,$oy)"
