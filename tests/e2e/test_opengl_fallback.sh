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
e2e_setup
gl_sample_episode

gl_held_shots 4 surface -scalefactor=2 -output=surface
gl_stop "$GL_WIN"

expect_exact() {
  local i
  for i in $(seq 1 6); do
    gl_equals_any "$1$i.ppm" surface*.ppm && return 0
  done
  cp "${1}1.ppm" "/tmp/opengl_$1_actual.ppm" 2>/dev/null
  e2e_fail "$1: no picture equals the surface's (actual in /tmp/opengl_$1_actual.ppm); log: $(cat app.log)"
}
expect_log() {
  grep -qF "$2" app.log || e2e_fail "$1: the log lacks \"$2\": $(cat app.log)"
}
refuse_log() {
  if grep -qF "$2" app.log; then e2e_fail "$1: the log has \"$2\": $(cat app.log)"; fi
}

# The program's own context first: without one there is nothing to override.
gl_held_shots 1 probe -scalefactor=2 -output=opengl
gl_require_context
gl_stop "$GL_WIN"

MESA_GL_VERSION_OVERRIDE=1.4 gl_held_shots 6 old20- -scalefactor=2 -output=opengl -glversion=2.0
expect_log old20 "GL version string: 1.4"
expect_log old20 "Error: Unsupported or unknown OpenGL version detected."
expect_log old20 "Reverting to software surface."
expect_exact old20-
gl_stop "$GL_WIN"

MESA_GL_VERSION_OVERRIDE=1.4 gl_held_shots 6 old11- -scalefactor=2 -output=opengl -glversion=1.1 -bilinear=false
expect_log old11 "Using OpenGL 1.1 renderer."
refuse_log old11 "Reverting to software surface."
expect_exact old11-
gl_stop "$GL_WIN"

MESA_EXTENSION_OVERRIDE=-GL_EXT_framebuffer_object gl_held_shots 6 nofbo- -scalefactor=2 -output=opengl \
  -glversion=2.0 -bilinear=true -offscreen=true -gpupalcycling=true
expect_log nofbo "Disabling offscreen rendering"
expect_log nofbo "Disabling GPU palette cycling."
refuse_log nofbo "Reverting to software surface."
expect_exact nofbo-
gl_stop "$GL_WIN"
echo "PASS"
