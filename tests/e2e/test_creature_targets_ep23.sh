#!/bin/bash
# A creature of episode 2 and one of episode 3 on screen where their spawners put them: level 1
# of each sample episode holds a target at tile (20, 14) of its info plane (episode 2's machine,
# sprites 128 to 131, 32 x 32; episode 3's first-kind target, sprites 114 to 117, 16 x 16; both
# animate by the clock). Entered by keys through New Game and the world map, the level's first
# view starts at tile (2, 7.5), so the target's top-left corner is at view pixel
# ((20 - 2) x 16, 14 x 16 - 120) = (288, 104). The screenshot there must be one of the target's
# decoded frames over the composed map: the sprite's pixels where its mask is black, the map's
# elsewhere.
# shellcheck source=lib.sh
self=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
source "$LUMO_E2E_LIB"
VIEW_X=32 VIEW_Y=120 # the view's top-left corner in the map picture (pixels)
TX=288 TY=104        # the target's sprite in the view

# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"

same() {
  cmp -s <(pamtopnm -plain "$1" 2>/dev/null || cat "$1") <(pamtopnm -plain "$2" 2>/dev/null || cat "$2")
}

# check EPISODE FIRST_SPRITE FRAMES SIZE
check() {
  local ep=$1 first=$2 frames=$3 size=$4 n
  mkdir -p "ep$ep" && cd "ep$ep" || e2e_fail "no scratch dir"
  "$LUMO_SAMPLE" --episode "$ep" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode $ep: $(cat gen.log)"
  "$LUMO_DATA" render-level --plain "GAMEDATA/LUMO$ep" 1 map.png >/dev/null 2>render.log ||
    e2e_fail "render-level failed: $(cat render.log)"
  "$LUMO_DATA" export-graphics "GAMEDATA/LUMO$ep" art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
  pngtopnm map.png >map.ppm 2>/dev/null || e2e_fail "cannot convert map.png"
  pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
  text_pics=()
  E2E_ACTUAL=creature_ep$ep
  pamcut -left $VIEW_X -top $VIEW_Y -width 320 -height 200 map.ppm >view.ppm
  pamcut -left 0 -top 0 -width 320 -height 100 view.ppm >view_top.ppm
  pamcut -left $TX -top $TY -width "$size" -height "$size" view.ppm >under.ppm
  # What the view must show there: one of the target's frames pasted on the map through its mask.
  for n in $(seq "$first" $((first + frames - 1))); do
    local f
    f=$(printf "art/sprite_%03d" "$n")
    pngtopnm "$f.png" >sprite.ppm 2>/dev/null || e2e_fail "cannot convert sprite $n"
    pngtopnm "${f}_mask.png" | ppmtopgm | pnminvert >alpha.pgm 2>/dev/null || e2e_fail "cannot convert mask $n"
    pamcomp -alpha=alpha.pgm sprite.ppm under.ppm >"want_$n.ppm" || e2e_fail "cannot compose sprite $n"
  done

  e2e_start "-startlumo$ep" -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
  local win="" _ id
  e2e_window >/dev/null
  # These episodes start quickly: the window may already show the game's 320 x 200 picture in
  # its border (336 x 206) when it is first seen, or switch to it at any moment after; wait
  # (up to 30 s) for a window of the program's name at that size.
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^Brambleby Lumo$" 2>/dev/null | head -n 1)
    if [ -n "$id" ] && [ "$(e2e_window_size "$id")" = 336x206 ]; then win=$id; break; fi
    sleep 0.1
  done
  [ -n "$win" ] || e2e_fail "the program did not show its game picture (336x206); log: $(cat app.log 2>/dev/null)"
  play_level_1

  # The picture's place in the window, from the view's upper 100 rows (no sprite there).
  local offset
  offset=$(wait_view view_top.ppm 15 start.ppm)
  [ -n "$offset" ] || { cp start.ppm "/tmp/creature_ep${ep}_start_actual.ppm" 2>/dev/null
    e2e_fail "episode $ep: the window does not show level 1 at its start view (actual in /tmp/creature_ep${ep}_start_actual.ppm); log: $(cat app.log)"; }
  local ox oy
  read -r ox oy <<<"$offset"

  # The target animates: a few screenshots, each must show one of its frames.
  local found="" k
  for k in 1 2 3; do
    shot now.ppm
    pamcut -left $((ox + TX)) -top $((oy + TY)) -width "$size" -height "$size" now.ppm >got.ppm ||
      e2e_fail "cannot cut the target"
    found=""
    for n in $(seq "$first" $((first + frames - 1))); do
      if same got.ppm "want_$n.ppm"; then found=$n; break; fi
    done
    [ -n "$found" ] || { cp now.ppm "/tmp/creature_ep${ep}_actual.ppm"
      e2e_fail "episode $ep: no frame of sprites $first..$((first + frames - 1)) at ($TX, $TY) (actual in /tmp/creature_ep${ep}_actual.ppm)"; }
    echo "episode $ep: sprite $found at ($TX, $TY)"
    sleep 0.2
  done

  e2e_close_window "$win"
  local status
  status=$(e2e_wait_exit 10)
  [ "$status" = 0 ] || e2e_fail "episode $ep: exit status $status after closing the window; log: $(cat app.log)"
  cd .. || exit 1
}

# The two episodes play at once: the script runs itself for each, with the episode's numbers,
# in a scratch folder and on an X server of its own.
if [ $# = 4 ]; then
  e2e_setup
  check "$@"
  exit 0
fi
command -v Xvfb >/dev/null || e2e_skip "Xvfb not installed"
bash "$self" 2 128 4 32 &
ep2=$!
bash "$self" 3 114 4 16 &
ep3=$!
trap 'kill "$ep2" "$ep3" 2>/dev/null' EXIT
wait "$ep2" || e2e_fail "episode 2 failed"
wait "$ep3" || e2e_fail "episode 3 failed"
echo "PASS (episode 2's machine and episode 3's target at $TX, $TY)"
