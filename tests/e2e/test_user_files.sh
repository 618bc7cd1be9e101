#!/bin/bash
# The user's files with real keys. Before the start: stale temporaries of the program's own
# files (SAVED1.LM1.tmp, CTLPANEL.LM1.tmp, brambleby-lumo.cfg.tmp) beside files of the user's
# that only look alike (notes.tmp, SAVED1.LM1.tmp.bak), saved position 2 a link that cannot be
# read (a loop of links), and a settings file its owner has made read-only. The start removes
# the three temporaries and nothing else. Continue Game on position 2 says "That game position"
# / "can't be read!:" and asks again. Ctrl+F9 ends the program with status 0, writes no
# control-panel file (only the quit to DOS does) and leaves the read-only settings file as it was
# with one warning naming it. A second run: on the world map F5 on position 2 asks "already
# exists! Overwrite it?", N asks for the position again, and closing the window writes no
# control panel either. Position 2 stays the user's link throughout.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"

E2E_ACTUAL=user_files
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

for f in SAVED1.LM1.tmp CTLPANEL.LM1.tmp brambleby-lumo.cfg.tmp notes.tmp SAVED1.LM1.tmp.bak; do
  echo "stale $f" >"$f"
done
ln -s SAVED3.LM1 SAVED2.LM1
ln -s SAVED2.LM1 SAVED3.LM1
settings=$'# my settings, kept as they are\nfullscreen=false\noutput=surface\nscaletype=boxed\nscalefactor=1\n'
printf '%s' "$settings" >brambleby-lumo.cfg
chmod 0444 brambleby-lumo.cfg

e2e_start -startlumo1
win=$(e2e_window)
open_main_menu
for f in SAVED1.LM1.tmp CTLPANEL.LM1.tmp brambleby-lumo.cfg.tmp; do
  [ ! -e "$f" ] || e2e_fail "the start left the stale temporary $f"
done
for f in notes.tmp SAVED1.LM1.tmp.bak; do
  [ "$(cat "$f" 2>/dev/null)" = "stale $f" ] || e2e_fail "the start touched the user's $f"
done

# Continue Game, position 2: it cannot be read, and the question comes again.
menu_down 1
menu_enter
wait_text 14 11 "Continue Which Game?"
e2e_key "$win" 2
wait_text 14 11 "That game position"
wait_text 14 12 "can't be read!:"
e2e_key "$win" Return
wait_text 14 11 "Continue Which Game?"
grep -q "^Warning: Couldn't read the saved game SAVED2.LM1: " app.log ||
  e2e_fail "no warning naming SAVED2.LM1; log: $(cat app.log)"
e2e_key "$win" Escape
find_main_menu

e2e_key "$win" ctrl+F9
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt) after Ctrl+F9; log: $(cat app.log)"
[ ! -e CTLPANEL.LM1 ] || e2e_fail "Ctrl+F9 wrote CTLPANEL.LM1"
[ "$(cat brambleby-lumo.cfg)" = "$(printf '%s' "$settings")" ] || e2e_fail "the read-only settings file changed"
[ "$(stat -c %a brambleby-lumo.cfg)" = 444 ] || e2e_fail "the settings file's mode changed"
[ "$(grep -c 'brambleby-lumo.cfg is read-only; it is left as it is.' app.log)" = 1 ] ||
  e2e_fail "not one warning naming the settings file; log: $(cat app.log)"
[ "$(readlink SAVED2.LM1)" = SAVED3.LM1 ] || e2e_fail "position 2 is no longer the user's link"

# A second run: New Game, then F5 on the map. Position 2 exists, so the game asks before
# writing over it, and N asks for the position again. Closing the window writes no control panel.
e2e_start -startlumo1
win=$(e2e_window)
open_main_menu
menu_enter # New Game
wait_map
press Right
e2e_key "$win" F5
wait_text 14 11 "Which game position"
e2e_key "$win" 2
wait_text 14 11 "That game position"
wait_text 14 12 "already exists!"
wait_text 14 13 "Overwrite it?:"
e2e_key "$win" n
wait_text 14 11 "Which game position"
e2e_key "$win" Escape
until=$((SECONDS + 10))
while shot now.ppm && shows_text now.ppm 14 11 "Which game position"; do
  [ "$SECONDS" -lt "$until" ] || e2e_fail "Escape did not close the save prompt"
  sleep 0.05
done
e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt) after closing the window; log: $(cat app.log)"
[ ! -e CTLPANEL.LM1 ] || e2e_fail "closing the window wrote CTLPANEL.LM1"
[ "$(readlink SAVED2.LM1)" = SAVED3.LM1 ] || e2e_fail "position 2 is no longer the user's link"
[ ! -e SAVED3.LM1.tmp ] && [ ! -e SAVED2.LM1.tmp ] || e2e_fail "a temporary of position 2 was left"
echo "PASS (stale temporaries removed, an unreadable position kept and asked about, Ctrl+F9 wrote no control panel, the read-only settings kept)"
