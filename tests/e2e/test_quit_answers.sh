#!/bin/bash
# Saving is refused in a level and the quit prompt answers in a level and on the title, with
# real keys: New Game, level 1 through entrance 1, F5 shows "You can SAVE the game" / "ONLY on
# the World Map!"; Esc and T end the game: with the score 0 below every entry of the default
# table, the game-over picture and then the high-score screen with that table, which a key
# leaves for the title cycle; a key on the title opens the main menu, where Esc asks
# "Quit (Y/N)?", Y shows the exit screen and a key ends the program with status 0, the
# control-panel file and the settings file written.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"

E2E_ACTUAL=quit_answers
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

# Waits (up to 10 s) for text $3 at cell ($1, $2) wherever the view's fine scroll puts the
# picture; sets ox, oy to where it was found.
wait_text_anywhere() {
  local until=$((SECONDS + 10)) x=$((($1 - 4) * 8)) y=$(($2 * 8)) at
  text_picture "$3" "${4:-0}"
  while :; do
    shot now.ppm
    if at=$("$LUMO_PPM" find now.ppm "$text_pic" "$x" "$y" $((x + 24)) $((y + 24))); then
      read -r ox oy <<<"$at"
      ox=$((ox - x)) oy=$((oy - y))
      return 0
    fi
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.1
  done
  cp now.ppm /tmp/quit_answers_actual.ppm
  e2e_fail "no '$3' at cell ($1, $2) (actual in /tmp/quit_answers_actual.ppm); log: $(cat app.log)"
}

e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
open_main_menu
menu_ox=$ox menu_oy=$oy
menu_enter # New Game
wait_map
e2e_walk_into_level_1 "$win"
# F5 once level 1 plays: its start view, whose top rows hold only the map's own tiles.
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 1 level1.png >/dev/null 2>render.log ||
  e2e_fail "render-level 1 failed: $(cat render.log)"
pngtopnm level1.png | pamcut -left 32 -top 120 -width 320 -height 100 >view_top.ppm 2>/dev/null ||
  e2e_fail "cannot cut level 1's start view"
until=$((SECONDS + 15))
until shot now.ppm && "$LUMO_PPM" find now.ppm view_top.ppm 0 0 16 12 >/dev/null; do
  [ "$SECONDS" -lt "$until" ] || { cp now.ppm /tmp/quit_answers_actual.ppm
    e2e_fail "entrance 1 did not start level 1 (actual in /tmp/quit_answers_actual.ppm); log: $(cat app.log)"; }
  sleep 0.1
done
e2e_key "$win" F5
wait_text_anywhere 13 11 "You can SAVE the game"
wait_text 13 12 "ONLY on the World Map!"
e2e_key "$win" Return
# The message closes.
until=$((SECONDS + 10))
while shot now.ppm && shows_text now.ppm 13 12 "ONLY on the World Map!"; do
  [ "$SECONDS" -lt "$until" ] || e2e_fail "Return did not close the F5 message"
  sleep 0.1
done
ls SAVED*.LM1 >/dev/null 2>&1 && e2e_fail "F5 in a level wrote a saved game"

e2e_key "$win" Escape
wait_text_anywhere 14 11 "Quit to (D)os or"
wait_text 14 12 "(T)itle:"
e2e_key "$win" t
# The end of the game: no place in the table for the score 0, so the game-over picture stays
# until the high-score screen shows the default table at its whole-tile view, as the menu's.
ox=$menu_ox oy=$menu_oy
wait_text 9 8 "Fobby" 128
wait_text 26 8 "100" 128
wait_text 9 12 "Zzapp!" 128
[ -e SCORES.LM1 ] || e2e_fail "no SCORES.LM1 with the default table"
e2e_key "$win" Return
# Back on the title: a key opens the main menu, where Esc asks the title's question.
open_main_menu
[ ! -e CTLPANEL.LM1 ] || e2e_fail "CTLPANEL.LM1 exists before the quit"
e2e_key "$win" Escape
wait_text 18 12 "Quit (Y/N)?"
# The exit screen is the text console: the window takes the console's size. A Y that arrives
# before the prompt waits for its key is dropped, as the game drops it; it is pressed again only
# while the question still shows.
game_size=$(e2e_window_size "$win")
e2e_key "$win" y
until=$((SECONDS + 10))
pressed=$SECONDS
while :; do
  size=$(e2e_window_size "$win")
  if [ -n "$size" ] && [ "$size" != "$game_size" ]; then
    xwd -silent -id "$win" >shot.xwd 2>/dev/null && "$LUMO_PPM" convert shot.xwd exit.ppm 2>/dev/null &&
      [ "$("$LUMO_PPM" pixel exit.ppm $((8 + 6 * 9)) $((7 + 5 * 16)))" = 0000AA ] && break
  elif [ $((SECONDS - pressed)) -ge 2 ] && shot now.ppm && shows_text now.ppm 18 12 "Quit (Y/N)?"; then
    e2e_key "$win" y
    pressed=$SECONDS
  fi
  [ "$SECONDS" -lt "$until" ] || break
  sleep 0.1
done
[ "$("$LUMO_PPM" pixel exit.ppm $((8 + 6 * 9)) $((7 + 5 * 16)))" = 0000AA ] || { cp exit.ppm /tmp/quit_answers_exit_actual.ppm
  e2e_fail "Y did not show the exit screen (actual in /tmp/quit_answers_exit_actual.ppm); log: $(cat app.log)"; }
e2e_key "$win" space
status=$(e2e_wait_exit 10)
[ "$status" = 0 ] || e2e_fail "exit status $status after the exit screen; log: $(cat app.log)"
[ "$(stat -c %s CTLPANEL.LM1 2>/dev/null)" = 44 ] || e2e_fail "the quit did not write a 44-byte CTLPANEL.LM1"
[ -s brambleby-lumo.cfg ] || e2e_fail "the quit did not write brambleby-lumo.cfg"
echo "PASS (F5 refused in a level; T to the title; Y on the title to the exit screen and exit 0)"
