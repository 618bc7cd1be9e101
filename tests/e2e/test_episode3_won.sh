#!/bin/bash
# A won game of the sample episode 3, played with real keys: New Game, on the world map the
# hero walks from his start (14, 14) six tiles left and two up onto the marker at (8, 12), whose
# partner at (8, 48) takes him to the map's last region; there he walks down and right to the
# walls (8, 49) and (37, 49), up eight and a half tiles and left three and a half onto the wide
# entrance of level 16 (33..34, 40..41). Level 16 opens with its dialogue ("Halt!" in the first
# panel, text cell (22, 21)), which a space cuts short; the hero turns right and fires at the
# second target three tiles away, which wins the level and so the episode. The ending starts:
# its first window's first line from cell (5, 19). Closing the window there ends the program
# with status 0. (The rest of the ending, its closing words, key wait and end text, is checked
# headless on the virtual clock: tests/cutscenes/episode3_ending_screens_test.cpp.)
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 3 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO3 gfx >export.log 2>&1 || e2e_fail "export failed: $(cat export.log)"
pngtopnm gfx/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO3 80 world.png >/dev/null 2>render.log ||
  e2e_fail "render-level 80 failed: $(cat render.log)"
pngtopnm world.png >world.ppm 2>/dev/null || e2e_fail "cannot convert world.png"
# After the marker the view starts at tile (2, 42): its top-left 150 x 40 pixels hold map tiles
# only (the lake and the sea creature lie right of them, the hero below).
pamcut -left $((2 * 16)) -top $((42 * 16)) -width 150 -height 40 world.ppm >region3.ppm

e2e_start -startlumo3 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)

E2E_ACTUAL=episode3_won
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

hold() { # holds key $1 for $2 seconds
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool keydown --window "$win" "$1"
  sleep "$2"
  xdotool keyup --window "$win" "$1"
  sleep 0.2
}
tap() { hold "$1" 0.12; }
# True when the view shows the map's last region from tile (2, 42).
in_region3() {
  shot region.ppm
  "$LUMO_PPM" find region.ppm region3.ppm "$ox" "$oy" "$ox" "$oy" >/dev/null
}
# Waits up to $1 seconds for text $4 at cell ($2, $3) (highlighted when $5 is 128).
wait_long() {
  local until=$((SECONDS + $1))
  shift
  while :; do
    shot now.ppm
    shows_text now.ppm "$@" && return 0
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.1
  done
  cp now.ppm /tmp/${E2E_ACTUAL}_actual.ppm
  e2e_fail "text cell ($1, $2) does not show '$3' (actual in /tmp/${E2E_ACTUAL}_actual.ppm); log: $(cat app.log)"
}

# True when the view shows the map's last region within $1 seconds (both markers flash first).
reaches_region3() {
  local until=$((SECONDS + $1))
  while :; do
    in_region3 && return 0
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}

open_main_menu
menu_enter # New Game
wait_map

# Onto the marker: a quarter tile per frame of about 41 ms, so six tiles take about a second.
hold Left 0.99
hold Up 0.33
tap Control_L
# Small corrections when the hero stopped beside the marker.
for nudge in "" "Left 0.08" "Right 0.16" "Left 0.08 Up 0.08" "Down 0.16" "Up 0.08 Right 0.1"; do
  # shellcheck disable=SC2086
  set -- $nudge
  while [ $# -ge 2 ]; do hold "$1" "$2"; shift 2; done
  [ -n "$nudge" ] && tap Control_L
  reaches_region3 4 && break
done
in_region3 || { cp region.ppm /tmp/${E2E_ACTUAL}_actual.ppm
  e2e_fail "the marker did not take the hero to the last region (actual in /tmp/${E2E_ACTUAL}_actual.ppm); log: $(cat app.log)"; }

# True when text $3 shows at cell ($1, $2) within $4 seconds.
sees_text() {
  local until=$((SECONDS + $4))
  while :; do
    shot now.ppm
    shows_text now.ppm "$1" "$2" "$3" && return 0
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.1
  done
}

# To the walls of the bottom-right corner, then onto entrance 16 (two tiles wide and high), with
# small corrections when a slow host made the hero fall short. Level 16 opens with its dialogue.
hold Down 0.6
hold Right 6
hold Up 1.4
hold Left 0.58
entered=""
for nudge in "" "Up 0.2" "Down 0.4" "Up 0.2 Left 0.2" "Right 0.4"; do
  # shellcheck disable=SC2086
  set -- $nudge
  while [ $# -ge 2 ]; do hold "$1" "$2"; shift 2; done
  tap Control_L
  if sees_text 22 21 "Halt!" 8; then entered=1; break; fi
done
[ -n "$entered" ] || { cp now.ppm /tmp/${E2E_ACTUAL}_actual.ppm
  e2e_fail "entrance 16 did not start level 16 with its dialogue (actual in /tmp/${E2E_ACTUAL}_actual.ppm); log: $(cat app.log)"; }

# The first panel, then a space ends the dialogue.
sleep 0.3
tap space
sleep 1
# The hero turns right and fires both buttons at once at the second target.
tap Right
sleep 0.5
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool keydown --window "$win" Control_L Alt_L
sleep 0.3
xdotool keyup --window "$win" Control_L Alt_L

# The level closes, then the ending's first window.
wait_long 30 5 19 "Both beacons are lit!"

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt); log: $(cat app.log)"
echo "PASS (episode 3 won with keys: the dialogue and the ending's first window; closing it ends the program)"
