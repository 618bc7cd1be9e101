#!/bin/bash
# New Game shows the world map (level 80) of the sample episode 1 with the hero at its start
# cell (14, 14): the first view lies 9 tiles left of and 3 tiles above the start, so the view
# starts at tile (5, 11) and the hero's map sprite (36, facing down, 16 x 16) is at view pixel
# (144, 48). The right arrow walks him onto entrance 1 beside the start and the jump key enters
# level 1, whose start view the window then shows.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 80 world.png >/dev/null 2>render.log ||
  e2e_fail "render-level 80 failed: $(cat render.log)"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 1 level.png >/dev/null 2>render.log ||
  e2e_fail "render-level 1 failed: $(cat render.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
pngtopnm world.png >world.ppm 2>/dev/null || e2e_fail "cannot convert world.png"
pngtopnm level.png >level.ppm 2>/dev/null || e2e_fail "cannot convert level.png"
pngtopnm art/sprite_036.png >sprite.ppm 2>/dev/null || e2e_fail "cannot convert sprite 36"
pngtopnm art/sprite_036_mask.png | ppmtopgm | pnminvert >alpha.pgm 2>/dev/null || e2e_fail "cannot convert the mask"
HX=144 HY=48 # the hero in the map's first view

pamcut -left 80 -top 176 -width 320 -height 200 world.ppm >view.ppm
pamcut -left 0 -top 0 -width 320 -height 40 view.ppm >map_top.ppm
pamcut -left $HX -top $HY -width 16 -height 16 view.ppm >under.ppm
pamcomp -alpha=alpha.pgm sprite.ppm under.ppm >want.ppm || e2e_fail "cannot compose the hero"
pamcut -left 32 -top 120 -width 320 -height 100 level.ppm >level_top.ppm

pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
E2E_ACTUAL=world_map
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
open_main_menu
menu_enter # New Game
wait_map

# Finds where the picture $2 lies in the window (the offset of the game's picture in it),
# waiting for it in screenshots into $1.
find_view() { wait_view "$2" 15 "$1"; }

offset=$(find_view map.ppm map_top.ppm 40) || { cp map.ppm /tmp/world_map_actual.ppm 2>/dev/null
  e2e_fail "the window does not show the world map at its first view (actual in /tmp/world_map_actual.ppm); log: $(cat app.log)"; }
read -r ox oy <<<"$offset"
pamcut -left $((ox + HX)) -top $((oy + HY)) -width 16 -height 16 map.ppm >got.ppm || e2e_fail "cannot cut the hero"
if ! cmp -s <(pamtopnm -plain got.ppm 2>/dev/null || cat got.ppm) <(pamtopnm -plain want.ppm 2>/dev/null || cat want.ppm); then
  cp map.ppm /tmp/world_map_actual.ppm
  e2e_fail "the hero is not map sprite 36 at the start ($HX, $HY) (actual in /tmp/world_map_actual.ppm)"
fi

e2e_walk_into_level_1 "$win"
find_view in_level.ppm level_top.ppm 100 >/dev/null || { cp in_level.ppm /tmp/world_map_level_actual.ppm 2>/dev/null
  e2e_fail "entrance 1 did not start level 1 (actual in /tmp/world_map_level_actual.ppm); log: $(cat app.log)"; }

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
echo "PASS (the hero at the start, level 1 through entrance 1)"
