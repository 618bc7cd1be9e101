#!/bin/bash
# A creature of episode 1 on screen where the spawner puts it: level 1 of the sample episode 1
# holds a target object at tile (20, 14) of its info plane. Entered through New Game, the
# level's first view starts at tile (2, 7.5), so the target's sprite (114, 24 x 24) has its
# top-left corner at view pixel ((20 - 2) x 16, 14 x 16 - 120) = (288, 104). The
# screenshot there must be the decoded sprite over the composed map: the sprite's pixels where
# its mask is black, the map's elsewhere.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 1 map.png >/dev/null 2>render.log ||
  e2e_fail "render-level failed: $(cat render.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
pngtopnm map.png >map.ppm 2>/dev/null || e2e_fail "cannot convert map.png"
pngtopnm art/sprite_114.png >sprite.ppm 2>/dev/null || e2e_fail "cannot convert sprite 114"
pngtopnm art/sprite_114_mask.png | ppmtopgm | pnminvert >alpha.pgm 2>/dev/null || e2e_fail "cannot convert the mask"
VIEW_X=32 VIEW_Y=120 # the view's top-left corner in the map picture (pixels)
TX=288 TY=104        # the target's sprite in the view

# What the view must show there: the sprite pasted on the map through its mask.
pamcut -left $VIEW_X -top $VIEW_Y -width 320 -height 200 map.ppm >view.ppm
pamcut -left 0 -top 0 -width 320 -height 100 view.ppm >view_top.ppm
pamcut -left $TX -top $TY -width 24 -height 24 view.ppm >under.ppm
pamcomp -alpha=alpha.pgm sprite.ppm under.ppm >want.ppm || e2e_fail "cannot compose the sprite"

pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
E2E_ACTUAL=creature_target
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
play_level_1

# The picture's place in the window, from the view's upper 100 rows (no sprite there).
offset=$(wait_view view_top.ppm 15 start.ppm)
[ -n "$offset" ] || { cp start.ppm /tmp/creature_start_actual.ppm 2>/dev/null
  e2e_fail "the window does not show level 1 at its start view (actual in /tmp/creature_start_actual.ppm); log: $(cat app.log)"; }
read -r ox oy <<<"$offset"

pamcut -left $((ox + TX)) -top $((oy + TY)) -width 24 -height 24 start.ppm >got.ppm || e2e_fail "cannot cut the target"
if ! cmp -s <(pamtopnm -plain got.ppm 2>/dev/null || cat got.ppm) <(pamtopnm -plain want.ppm 2>/dev/null || cat want.ppm); then
  cp start.ppm /tmp/creature_actual.ppm
  e2e_fail "the target is not sprite 114 at ($TX, $TY) (actual in /tmp/creature_actual.ppm)"
fi

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
echo "PASS (the target at $TX, $TY)"
