#!/bin/bash
# The front end with real keys: a key during the opening credits shows the main menu (read
# from the screen through the episode's own font), Down twice and Enter open the story in the
# text viewer, Page Down scrolls it, Esc goes back to the menu, F2 then N turns the sound off
# (the disk-audio capture holds only silence from then on, through a jump in level 1), and New
# Game starts level 1.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 gfx >export.log 2>&1 || e2e_fail "export failed: $(cat export.log)"
pngtopnm gfx/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 1 map.png >/dev/null 2>render.log ||
  e2e_fail "render-level failed: $(cat render.log)"
pngtopnm map.png >map.ppm 2>/dev/null || e2e_fail "cannot convert map.png"

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$PWD/audio.raw" SDL_DISKAUDIODELAY=21
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface -audiorate=48000
win=$(e2e_window)

E2E_ACTUAL=front_end
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

# The credits are running (the logo rises from the second second on): a key skips to the menu.
open_main_menu
shows_text menu.ppm 18 9 "Story" || e2e_fail "the menu's third item is not Story"
shows_text menu.ppm 18 14 "Restart Demo" || e2e_fail "the menu's last item is not Restart Demo"
shows_text menu.ppm 15 16 "Use the arrows" || e2e_fail "no device hint under the menu"

# Down twice and Enter: the story viewer (frame rows 0..16), its first line the highlighted
# heading.
menu_down 2
menu_enter
wait_text 5 1 "THE STORY" 128
sleep 0.5
shot story1.ppm
row_strip story1.ppm 1 before1.ppm
press Next # Page Down
until=$((SECONDS + 10))
while shot story2.ppm && row_strip story2.ppm 1 after1.ppm && cmp -s before1.ppm after1.ppm; do
  [ "$SECONDS" -lt "$until" ] || e2e_fail "Page Down did not scroll the story"
  sleep 0.05
done
moved=""
for r in $(seq 2 15); do
  row_strip story1.ppm "$r" before.ppm
  if cmp -s before.ppm after1.ppm; then moved=$r; break; fi
done
[ -n "$moved" ] || e2e_fail "after Page Down the first row is none of the lines shown before"

# Esc: back to the menu.
press Escape
wait_text 18 7 "New Game"

# F2, then N: the prompt, and the sound off from then on.
e2e_key "$win" F2
text_picture "Sound (Y/N)?"
until=$((SECONDS + 10))
until shot now.ppm && "$LUMO_PPM" find now.ppm "$text_pic" 0 0 400 300 >/dev/null; do
  [ "$SECONDS" -lt "$until" ] || e2e_fail "F2 shows no sound prompt"
  sleep 0.1
done
e2e_key "$win" n
until=$((SECONDS + 10))
while shot now.ppm && "$LUMO_PPM" find now.ppm "$text_pic" 0 0 400 300 >/dev/null; do
  [ "$SECONDS" -lt "$until" ] || e2e_fail "N did not close the sound prompt"
  sleep 0.1
done
find_main_menu
quiet_from=$(stat -c %s audio.raw 2>/dev/null || echo 0)

# New Game, then entrance 1 on the world map: level 1 at its start view (the top 100 rows
# match the composed map there).
menu_enter
wait_map
e2e_walk_into_level_1 "$win"
pamcut -left 32 -top 120 -width 320 -height 100 map.ppm >view_top.ppm
playing=""
for _ in $(seq 1 30); do
  shot level.ppm
  pamcut -left "$ox" -top "$oy" -width 320 -height 100 level.ppm >got.ppm 2>/dev/null
  if cmp -s got.ppm view_top.ppm; then playing=1; break; fi
  sleep 0.2
done
[ -n "$playing" ] || { cp level.ppm /tmp/front_end_actual.ppm
  e2e_fail "New Game did not start level 1 (actual in /tmp/front_end_actual.ppm)"; }
# A jump plays a sound when the sound is on; now the capture stays silent.
press Control_L
sleep 1
e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt); log: $(cat app.log)"
[ -s audio.raw ] || e2e_fail "nothing was captured"
loud=$(tail -c +$((quiet_from + 1)) audio.raw | tr -d '\0' | wc -c)
[ "$loud" = 0 ] || e2e_fail "$loud non-silent bytes were captured after the sound was turned off"
echo "PASS (picture at $ox,$oy; Page Down moved line $moved to the top)"
