#!/bin/bash
# OpenGL contexts that do not serve the chosen path, made on Mesa's software rasterizer through
# its version and extension overrides: a 1.4 context with glversion 2.0 logs the version message
# and shows the software surface's picture; with glversion 1.1 it serves the 1.1 path; without
# the framebuffer-object extension off-screen rendering is disabled, and the GPU palette with it
# under bilinear filtering. Every picture equals the surface's picture of the same view.
# (Mesa drops the framebuffer-object extension together with the blit extension, so the path
# that draws the framebuffer texture without blitting is not reachable here.)
source "$LUMO_E2E_LIB"
source "$(dirname "$LUMO_E2E_LIB")/opengl_lib.sh"
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"
e2e_setup
gl_sample_episode

gl_held_shots 2 surface -scalefactor=2 -output=surface
gl_stop "$GL_WIN"

# True when the menu's text in screenshot $1 equals a reference picture.
equals_surface() {
  gl_menu_part "$1"
  gl_equals_any "$1" surface*.ppm
}
expect_log() {
  grep -qF "$2" app.log || e2e_fail "$1: the log lacks \"$2\": $(cat app.log)"
}
refuse_log() {
  if grep -qF "$2" app.log; then e2e_fail "$1: the log has \"$2\": $(cat app.log)"; fi
}

# The program's own context first: without one there is nothing to override. The log tells
# once the context is made (or why it is not).
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=2 -output=opengl
until=$((SECONDS + 20))
until grep -q "OpenGL context should be ready.\|Couldn't" app.log || [ -s app.status ]; do
  [ "$SECONDS" -lt "$until" ] || e2e_fail "no word of an OpenGL context in 20 s; log: $(cat app.log)"
  sleep 0.05
done
gl_require_context
gl_stop "$(e2e_window)"

MESA_GL_VERSION_OVERRIDE=1.4 gl_run_until equals_surface -scalefactor=2 -output=opengl -glversion=2.0
expect_log old20 "GL version string: 1.4"
expect_log old20 "Error: Unsupported or unknown OpenGL version detected."
expect_log old20 "Reverting to software surface."
gl_stop "$GL_WIN"

MESA_GL_VERSION_OVERRIDE=1.4 gl_run_until equals_surface -scalefactor=2 -output=opengl -glversion=1.1 -bilinear=false
expect_log old11 "Using OpenGL 1.1 renderer."
refuse_log old11 "Reverting to software surface."
gl_stop "$GL_WIN"

MESA_EXTENSION_OVERRIDE=-GL_EXT_framebuffer_object gl_run_until equals_surface -scalefactor=2 -output=opengl \
  -glversion=2.0 -bilinear=true -offscreen=true -gpupalcycling=true
expect_log nofbo "Disabling offscreen rendering"
expect_log nofbo "Disabling GPU palette cycling."
refuse_log nofbo "Reverting to software surface."
gl_stop "$GL_WIN"
echo "PASS"
