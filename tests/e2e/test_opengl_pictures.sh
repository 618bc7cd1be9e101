#!/bin/bash
# OpenGL output on Mesa's software rasterizer: the main menu of the sample episode through
# one path (1.1 display lists, or 2.0 shaders) and each of bilinear off, the GPU palette, bilinear
# and bilinear with off-screen rendering, compared with the software surface's picture of the
# same view. At an integer scale in a window of the scaled picture's size every configuration
# shows exactly the surface's picture; stretched to a larger window, bilinear filtering stays
# within a small mean difference of the surface's nearest-neighbour stretch.
# The program runs in two lanes at once, each in a scratch folder and on an X server of its own:
# the script runs itself for each lane, with the folder of the references in GL_REFERENCES and
# the lane's references or configurations as arguments.
self=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")
source "$LUMO_E2E_LIB"
source "$(dirname "$LUMO_E2E_LIB")/opengl_lib.sh"
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"
e2e_setup
gl_sample_episode

# True when the menu's text in screenshot $1 equals a reference picture at scale 2.
equals_surface() {
  gl_menu_part "$1"
  gl_equals_any "$1" surface*.ppm
}
# True when the menu's text in screenshot $1 is within the filtering tolerance of the stretched
# references, and fails when it is identical to one (the picture must be filtered). Smoothed
# menu text differs from the surface's sharp text by about 12 per sample; a picture that is not
# the menu's differs by far more.
filtered() {
  gl_menu_part "$1"
  best=$(gl_closest "$1" stretched*.ppm)
  [ -n "$best" ] || e2e_fail "pictures of different sizes"
  if awk -v d="$best" 'BEGIN { exit !(d == 0) }'; then
    cp "$1" /tmp/opengl_unfiltered_actual.ppm
    e2e_fail "the stretched picture equals the surface's unfiltered one (actual in /tmp/opengl_unfiltered_actual.ppm)"
  fi
  awk -v d="$best" 'BEGIN { exit !(d < 25) }'
}

# Runs one OpenGL configuration until its picture passes check $2 and checks its log lines; $1
# names the configuration.
run_gl() {
  local name=$1 check=$2
  shift 2
  gl_run_until "$check" -output=opengl "$@"
  gl_require_context
  if grep -q "Reverting to software surface" app.log; then
    e2e_fail "$name fell back to the surface: $(cat app.log)"
  fi
  [ "$check" = filtered ] && echo "$name: mean difference $best"
  gl_stop "$GL_WIN"
}

expect_log() {
  grep -qF "$2" app.log || e2e_fail "$1: the log lacks \"$2\": $(cat app.log)"
}

# One path per test, so that each stays short: LUMO_GL_VERSION chooses it (1.1 by default;
# test_opengl_pictures_gl20.sh runs the 2.0 path).
version=${LUMO_GL_VERSION:-1.1}
v=${version/./}
if [ "$version" = 1.1 ]; then path="Using OpenGL 1.1 renderer."; else path="Using OpenGL 2.0 / ES 2.0 renderer."; fi

# Runs one reference or configuration by name.
run_config() {
  case $1 in
  surface) # the menu at scale 2
    gl_held_shots 2 surface -scalefactor=2 -output=surface
    gl_stop "$GL_WIN" ;;
  stretched) # and stretched
    gl_held_shots 2 stretched -scaletype=fill -windowres=1000x640 -output=surface
    gl_stop "$GL_WIN" ;;
  plain)
    run_gl "plain$v" equals_surface -scalefactor=2 -glversion="$version" -bilinear=false -gpupalcycling=false
    expect_log "plain$v" "$path"
    expect_log "plain$v" "Disabling bilinear interpolation." ;;
  palette)
    run_gl "palette$v" equals_surface -scalefactor=2 -glversion="$version" -bilinear=false -gpupalcycling=true
    if [ "$version" = 2.0 ]; then
      expect_log "palette$v" "Enabling GPU palette cycling."
    else
      expect_log "palette$v" "Disabling GPU palette cycling."
    fi ;;
  bilinear)
    run_gl "bilinear$v" equals_surface -scalefactor=2 -glversion="$version" -bilinear=true -offscreen=false
    expect_log "bilinear$v" "Enabling bilinear interpolation." ;;
  offscreen)
    run_gl "offscreen$v" equals_surface -scalefactor=2 -glversion="$version" -bilinear=true -offscreen=true -gpupalcycling=true
    expect_log "offscreen$v" "Enabling offscreen rendering" ;;
  stretch)
    run_gl "stretch$v" filtered -scaletype=fill -windowres=1000x640 -glversion="$version" -bilinear=true -offscreen=false ;;
  fbostretch)
    run_gl "fbostretch$v" filtered -scaletype=fill -windowres=1000x640 -glversion="$version" -bilinear=true -offscreen=true ;;
  *) e2e_fail "no configuration $1" ;;
  esac
}

if [ -n "${GL_REFERENCES:-}" ]; then
  # A lane: the references it needs are copied in first; new references are copied out.
  cp "$GL_REFERENCES"/surface*.ppm "$GL_REFERENCES"/stretched*.ppm . 2>/dev/null
  for name in "$@"; do run_config "$name"; done
  cp surface*.ppm stretched*.ppm "$GL_REFERENCES" 2>/dev/null
  exit 0
fi

# Runs the lanes given (each a quoted list of names) at once and waits for them; a lane that
# skipped skips the test.
lanes() {
  local pids=() lane pid status skipped=""
  for lane in "$@"; do
    # shellcheck disable=SC2086
    GL_REFERENCES=$PWD bash "$self" $lane &
    pids+=($!)
  done
  trap 'kill "${pids[@]}" 2>/dev/null' TERM
  for pid in "${pids[@]}"; do
    wait "$pid"
    status=$?
    [ "$status" = "$E2E_SKIP" ] && skipped=1
    [ "$status" = 0 ] || [ "$status" = "$E2E_SKIP" ] || e2e_fail "a lane failed (its message is above)"
  done
  trap 'exit 1' TERM
  [ -z "$skipped" ] || e2e_skip "no usable OpenGL context (see the lane's message above)"
}

lanes surface stretched
ls surface1.ppm surface2.ppm stretched1.ppm stretched2.ppm >/dev/null || e2e_fail "the references are missing"
lanes "plain palette bilinear" "offscreen stretch fbostretch"
echo "PASS"
