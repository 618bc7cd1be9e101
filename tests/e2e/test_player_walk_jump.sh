#!/bin/bash
# The hero on screen, moved by real key presses with the control panel's default keys (the
# arrows, Ctrl to jump): level 1 of the sample episode 1 starts him on its start cell, he walks
# right along the floor under the low platform (columns 6 to 12, two tiles up, solid only on
# top) and then jumps straight up through it onto its top. Each screenshot is compared with the
# level composed from the decoded tiles (lumo-data render-level): the pixels that differ are the
# hero's, and they must lie where the movement rules put his sprite.
# LUMO_JUMP_KEY (xdotool's name) jumps instead of Ctrl, and LUMO_CTLPANEL (printf escapes) is
# written as the control-panel file first; its last-but-one byte, the jump key's scan code,
# must survive the orderly end (test_control_panel_jump.sh uses both).
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 1 map.png >/dev/null 2>render.log ||
  e2e_fail "render-level failed: $(cat render.log)"
pngtopnm map.png >map.ppm 2>/dev/null || e2e_fail "cannot convert map.png"

# Level 1 (48 x 22 tiles) starts the hero at tile (3, 14): x = 3 tiles, y = 14.5 tiles; his
# 24-pixel sprite's box ends 1.5 tiles lower, so he drops half a tile onto the floor (row 17):
# y = 17 tiles - 24 pixels. The view starts 10 tiles left and 5 up of the start, kept within
# the map's limits: x = 2 tiles (the least), y = 22 tiles - 14.5 tiles = 7.5 tiles (the most),
# and it does not follow him until he leaves the middle of the screen. In the view's pixels the
# sprite's top-left corner is therefore at ((3 - 2) x 16, (17 x 16 - 24) - 7.5 x 16) = (16, 128).
VIEW_X=32 VIEW_Y=120 # the view's top-left corner in the map picture (pixels)
HERO_X=16 HERO_Y=128 # the standing hero's sprite at the start (view pixels)
STEP_Y=96            # his sprite standing on the low platform (row 15): 15 x 16 - 24 - 120
PLATFORM_L=64 PLATFORM_R=176 # the low platform's columns 6 to 12 (view pixels: (6 - 2) x 16, (13 - 2) x 16)

JUMP=${LUMO_JUMP_KEY:-Control_L}
if [ -n "${LUMO_CTLPANEL:-}" ]; then
  printf "$LUMO_CTLPANEL" >CTLPANEL.LM1
  [ "$(stat -c %s CTLPANEL.LM1)" = 44 ] || e2e_fail "the control-panel file is not 44 bytes"
  jump_scan=$(od -An -tx1 -j42 -N1 CTLPANEL.LM1 | tr -d ' \n')
fi

"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
E2E_ACTUAL=player_walk_jump
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
play_level_1 "$JUMP"

# The picture's place in the window: the view's upper 100 rows hold no sprite and no animated
# tile, so they match the composed map exactly at the border offset. The hero has landed on the
# floor once the view is there and he is in it at his place.
pamcut -left $VIEW_X -top $VIEW_Y -width 320 -height 200 map.ppm >view.ppm
pamcut -left 0 -top 0 -width 320 -height 100 view.ppm >view_top.ppm
offset=$(wait_view view_top.ppm 15 start.ppm)
[ -n "$offset" ] || { cp start.ppm /tmp/player_start_actual.ppm 2>/dev/null
  e2e_fail "the window does not show level 1 at its start view (actual in /tmp/player_start_actual.ppm); log: $(cat app.log)"; }
read -r ox oy <<<"$offset"

# The box "left top width height" of the pixels that differ from the composed map, within the
# view's left 200 columns (right of them the pit's fire is animated).
hero_box() {
  pamcut -left "$ox" -top "$oy" -width 200 -height 200 "$1" >got.ppm || e2e_fail "cannot cut $1"
  pamcut -left 0 -top 0 -width 200 -height 200 view.ppm >want.ppm
  local r
  r=$(pamarith -difference got.ppm want.ppm | pnmcrop -black -reportfull 2>/dev/null) ||
    { cp "$1" /tmp/player_actual.ppm; e2e_fail "no hero on the screen (actual in /tmp/player_actual.ppm)"; }
  read -r l _ t _ w h _ <<<"$r"
  echo "$((-l)) $((-t)) $w $h"
}
# Fails unless the box $1 lies inside the 16 x 24 sprite at ($2, $3) and is hero-sized.
expect_sprite_at() {
  local bl bt bw bh
  read -r bl bt bw bh <<<"$1"
  if [ "$bl" -lt "$2" ] || [ "$bt" -lt "$3" ] || [ $((bl + bw)) -gt $(($2 + 16)) ] ||
    [ $((bt + bh)) -gt $(($3 + 24)) ] || [ "$bw" -lt 8 ] || [ "$bh" -lt 20 ]; then
    cp "$4" /tmp/player_actual.ppm
    e2e_fail "$5: the hero's pixels ($1) are not the sprite at ($2, $3) (actual in /tmp/player_actual.ppm)"
  fi
}

# He drops half a tile onto the floor after the level opens: he stands once his pixels stay
# where they were a moment before.
until=$((SECONDS + 10)) box0=$(hero_box start.ppm)
while :; do
  sleep 0.2
  shot start.ppm
  before=$box0 box0=$(hero_box start.ppm)
  [ "$box0" = "$before" ] && break
  [ "$SECONDS" -lt "$until" ] || break
done
expect_sprite_at "$box0" $HERO_X $HERO_Y start.ppm "at the start"

# Takes screenshots into $1 until the hero's pixels have stayed where they were for three
# screenshots in a row (about a third of a second), at most 10 s, and prints their box.
settled_box() {
  local until=$((SECONDS + 10)) box="" last="" same=0
  while :; do
    shot "$1"
    box=$(hero_box "$1")
    if [ "$box" = "$last" ]; then same=$((same + 1)); else same=0; fi
    [ "$same" -ge 2 ] && break
    [ "$SECONDS" -lt "$until" ] || break
    last=$box
    sleep 0.1
  done
  echo "$box"
}

hold() { # keys for $1 seconds
  local keys=$1 t=$2
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool keydown --window "$win" $keys
  sleep "$t"
  xdotool keyup --window "$win" $keys
}

# Walking right: after the key is released he slides to a stop on the floor, further right at
# the same height, under the low platform (half a second takes him about five columns on).
hold Right 0.5
box1=$(settled_box walked.ppm)
read -r l0 t0 _ _ <<<"$box0"
read -r l1 t1 _ _ <<<"$box1"
[ "$l1" -gt $((l0 + 8)) ] || e2e_fail "he did not walk right: pixels at $box0, then $box1"
x1=$((HERO_X + l1 - l0))
[ "$x1" -ge $PLATFORM_L ] && [ $((x1 + 16)) -le $PLATFORM_R ] ||
  e2e_fail "he did not stop under the low platform: pixels at $box1"
expect_sprite_at "$box1" "$x1" $HERO_Y walked.ppm "after walking"

# Jumping (Ctrl, or the jump key given) standing: the crouch (36 ticks, a quarter of a second),
# the rise straight up through the platform, held long enough to clear it, and the landing on
# its top, two tiles up, in the same column; then he stands on it.
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool keydown --window "$win" "$JUMP"
sleep 0.95
xdotool keyup --window "$win" "$JUMP"
box2=$(settled_box jumped.ppm)
read -r l2 t2 _ _ <<<"$box2"
x2=$((HERO_X + l2 - l0))
[ "$x2" -ge $((x1 - 2)) ] && [ "$x2" -le $((x1 + 2)) ] ||
  e2e_fail "he did not jump straight up onto the low platform: pixels at $box1, then $box2"
expect_sprite_at "$box2" "$x2" $STEP_Y jumped.ppm "after the jump onto the low platform"

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
if [ -n "${LUMO_CTLPANEL:-}" ]; then
  [ "$(od -An -tx1 -j42 -N1 CTLPANEL.LM1 | tr -d ' \n')" = "$jump_scan" ] || e2e_fail "the end did not keep the jump key"
fi
echo "PASS (start $box0, walked $box1, on the low platform $box2)"
