#!/bin/bash
# The GPU palette at work: starting level 1 from the sample episode's title view fades the
# picture out and in through palette changes alone. With gpupalcycling on the 2.0 path the
# window must pass through darker pictures than the level's own, and end on exactly the
# software surface's picture of the level's first view.
self=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
source "$LUMO_E2E_LIB"
source "$(dirname "$LUMO_E2E_LIB")/opengl_lib.sh"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"

# Starts level 1 with the given output arguments, dumps the window as fast as it can for 3 s
# (prefix $1), then four settled pictures of the level (prefix $1end).
fade_run() {
  local prefix=$1 win i
  shift
  e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 "$@"
  win=$(e2e_window)
  sleep 2
  win=$(e2e_window)
  e2e_key "$win" Return
  for i in $(seq 100 199); do
    xwd -silent -id "$win" >"$prefix$i.xwd" 2>/dev/null || break
  done
  sleep 1
  for i in 1 2 3 4; do
    e2e_screenshot "$win" "${prefix}end$i.ppm"
    cp "${prefix}end$i.ppm" "${prefix}whole$i.ppm"
    gl_menu_part "${prefix}end$i.ppm" # the menu's still text; the backdrop's sprites move
    sleep 0.3
  done
  gl_stop "$win"
}

# The two runs go at once: the script runs itself for each, in a scratch folder and on an X
# server of its own, with the folder for its pictures and log in FADE_INTO.
if [ -n "${FADE_INTO:-}" ]; then
  fade_run "$@"
  cp "$1"* "$FADE_INTO"
  cp app.log "$FADE_INTO/$1.log"
  exit 0
fi
FADE_INTO=$PWD bash "$self" surface -output=surface &
surface_run=$!
FADE_INTO=$PWD bash "$self" gl -output=opengl -glversion=2.0 -bilinear=false -gpupalcycling=true &
gl_run=$!
trap 'kill "$surface_run" "$gl_run" 2>/dev/null; exit 1' TERM
wait "$surface_run" || e2e_fail "the surface's run failed (its message is above)"
wait "$gl_run" || e2e_fail "the OpenGL run failed (its message is above)"
cp gl.log app.log
gl_require_context
grep -qF "Enabling GPU palette cycling." app.log || e2e_fail "the GPU palette is not in force: $(cat app.log)"

# The settled level view equals the surface's.
same=""
for i in 1 2 3 4; do
  gl_equals_any "glend$i.ppm" surfaceend*.ppm && { same=1; break; }
done
[ -n "$same" ] || e2e_fail "the main menu after the fade differs from the surface's; log: $(cat app.log)"

# Brightness of the settled view, then the darkest picture seen during the fade.
level=$(pamsumm -mean -brief glwhole1.ppm)
darkest=""
for f in gl1[0-9][0-9].xwd; do
  "$LUMO_PPM" convert "$f" frame.ppm 2>/dev/null || continue
  m=$(pamsumm -mean -brief frame.ppm 2>/dev/null) || continue
  if [ -z "$darkest" ] || awk -v a="$m" -v b="$darkest" 'BEGIN { exit !(a < b) }'; then darkest=$m; fi
done
[ -n "$darkest" ] || e2e_fail "no picture was taken during the fade"
awk -v d="$darkest" -v l="$level" 'BEGIN { exit !(d < l * 0.8) }' ||
  e2e_fail "no faded picture: the darkest mean brightness $darkest against the level's $level"
echo "PASS (level brightness $level, darkest during the fade $darkest)"
