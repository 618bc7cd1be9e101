#!/bin/bash
# A game quit from the world map ends through the end-of-game screens: with a high-score file
# whose seven scores are all -1, the score 0 of a new game is the best, so the congratulations
# window asks for a name (its text from column 9 of interior row T+8 = 14: "CONGRATULATIONS!"
# from column 16), the name typed goes into the table and the high-score screen shows it on
# row 8 from column 9 with its score 0 at column 28, in the highlighted font; the file holds
# it too.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 gfx >export.log 2>&1 || e2e_fail "export failed: $(cat export.log)"
pngtopnm gfx/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"

# Seven scores of -1, every other field 0: 203 bytes.
{
  for _ in 1 2 3 4 5 6 7; do printf '\377\377\377\377'; done
  head -c $((203 - 28)) /dev/zero
} >SCORES.LM1

e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)

E2E_ACTUAL=end_of_game
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

open_main_menu
menu_enter # New Game: the world map with the lives window
wait_map
e2e_key "$win" Escape # the quit prompt
wait_text 14 12 "(T)itle:"
press t
wait_text 16 14 "CONGRATULATIONS!"
wait_text 22 15 "first"
# The name is typed a letter at a time, each once the one before shows (in capitals) after
# "Enter your name:".
wait_text 9 18 "Enter your name:"
hold_key z
wait_text 25 18 "Z"
hold_key e
wait_text 25 18 "ZE"
hold_key d
wait_text 25 18 "ZED"
hold_key Return
wait_text 9 8 "ZED" 128
wait_text 28 8 "0" 128
[ "$(dd if=SCORES.LM1 bs=1 skip=112 count=4 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 5a454400 ] ||
  e2e_fail "SCORES.LM1 does not hold the name ZED first: $(od -An -c SCORES.LM1 | tail -n 8)"
[ "$(od -An -tx1 -N4 SCORES.LM1 | tr -d ' \n')" = 00000000 ] || e2e_fail "the best score is not 0"

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt); log: $(cat app.log)"
echo "PASS (picture at $ox,$oy)"
