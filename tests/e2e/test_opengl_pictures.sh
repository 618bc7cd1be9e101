#!/bin/bash
# OpenGL output on Mesa's software rasterizer: the held title view of the sample episode through
# each path (1.1 display lists, 2.0 shaders) and each of bilinear off, the GPU palette, bilinear
# and bilinear with off-screen rendering, compared with the software surface's picture of the
# same view. At an integer scale in a window of the scaled picture's size every configuration
# shows exactly the surface's picture; stretched to a larger window, bilinear filtering stays
# within a small mean difference of the surface's nearest-neighbour stretch.
source "$LUMO_E2E_LIB"
source "$(dirname "$LUMO_E2E_LIB")/opengl_lib.sh"
e2e_setup
gl_sample_episode

# Reference pictures: four views (the animated tiles change between them).
gl_held_shots 4 surface -scalefactor=2 -output=surface
gl_stop "$GL_WIN"
gl_held_shots 4 stretched -scaletype=fill -windowres=1000x640 -output=surface
gl_stop "$GL_WIN"

# Runs one OpenGL configuration and checks its log lines; $1 is the shot prefix.
run_gl() {
  local prefix=$1
  shift
  gl_held_shots 6 "$prefix" -output=opengl "$@"
  gl_require_context
  if grep -q "Reverting to software surface" app.log; then
    e2e_fail "$prefix fell back to the surface: $(cat app.log)"
  fi
  gl_stop "$GL_WIN"
}

# Expects one of the shots of prefix $1 to equal a reference picture.
expect_exact() {
  local i
  for i in $(seq 1 6); do
    gl_equals_any "$1$i.ppm" surface*.ppm && return 0
  done
  cp "${1}1.ppm" "/tmp/opengl_$1_actual.ppm" 2>/dev/null
  e2e_fail "$1: no picture equals the surface's (mean difference $(gl_closest "${1}1.ppm" surface*.ppm), actual in /tmp/opengl_$1_actual.ppm); log: $(cat app.log)"
}

# Expects the closest of the shots of prefix $1 to the stretched references to be within the
# filtering tolerance, and not identical (the picture must be filtered).
expect_filtered() {
  local i d best=""
  for i in $(seq 1 6); do
    d=$(gl_closest "$1$i.ppm" stretched*.ppm)
    [ -n "$d" ] || e2e_fail "$1: pictures of different sizes"
    if [ -z "$best" ] || awk -v a="$d" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$d; fi
  done
  # Smoothed menu text differs from the surface's sharp text by about 12 per sample; a picture
  # that is not the menu's differs by far more.
  awk -v d="$best" 'BEGIN { exit !(d > 0 && d < 25) }' ||
    { cp "${1}1.ppm" "/tmp/opengl_$1_actual.ppm" 2>/dev/null;
      e2e_fail "$1: mean difference $best to the surface's stretch (want more than 0 and below 25)"; }
  echo "$1: mean difference $best"
}

expect_log() {
  grep -qF "$2" app.log || e2e_fail "$1: the log lacks \"$2\": $(cat app.log)"
}

for version in 1.1 2.0; do
  v=${version/./}
  if [ "$version" = 1.1 ]; then path="Using OpenGL 1.1 renderer."; else path="Using OpenGL 2.0 / ES 2.0 renderer."; fi

  run_gl "plain$v-" -scalefactor=2 -glversion=$version -bilinear=false -gpupalcycling=false
  expect_log "plain$v" "$path"
  expect_log "plain$v" "Disabling bilinear interpolation."
  expect_exact "plain$v-"

  run_gl "palette$v-" -scalefactor=2 -glversion=$version -bilinear=false -gpupalcycling=true
  if [ "$version" = 2.0 ]; then
    expect_log "palette$v" "Enabling GPU palette cycling."
  else
    expect_log "palette$v" "Disabling GPU palette cycling."
  fi
  expect_exact "palette$v-"

  run_gl "bilinear$v-" -scalefactor=2 -glversion=$version -bilinear=true -offscreen=false
  expect_log "bilinear$v" "Enabling bilinear interpolation."
  expect_exact "bilinear$v-"

  run_gl "offscreen$v-" -scalefactor=2 -glversion=$version -bilinear=true -offscreen=true -gpupalcycling=true
  expect_log "offscreen$v" "Enabling offscreen rendering"
  expect_exact "offscreen$v-"

  run_gl "stretch$v-" -scaletype=fill -windowres=1000x640 -glversion=$version -bilinear=true -offscreen=false
  expect_filtered "stretch$v-"

  run_gl "fbostretch$v-" -scaletype=fill -windowres=1000x640 -glversion=$version -bilinear=true -offscreen=true
  expect_filtered "fbostretch$v-"
done
echo "PASS"
