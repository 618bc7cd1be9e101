# Helpers of the OpenGL end-to-end tests: the main menu of the sample episode through one output
# method, compared with the software surface's picture of the same screen.
# Source it after lib.sh's e2e_setup.

# Mesa's software rasterizer serves the OpenGL context under Xvfb.
export LIBGL_ALWAYS_SOFTWARE=1

# The window's picture as 8-bit PPM, cut out of a dump of the root window (TrueColor): SDL's
# window may use a DirectColor visual that a window dump does not translate faithfully.
gl_screenshot() {
  gl_grab "$@" || e2e_fail "screenshot of window $1 failed"
}
# The same, false when the window has gone (SDL may replace it while the program starts).
gl_grab() { e2e_root_screenshot "$@"; }

# The sample episode 1 and its font (font.ppm), by which the main menu is read.
gl_sample_episode() {
  "$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
  "$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
  pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
}

# Ends the running program through its window.
gl_stop() {
  e2e_close_window "$1"
  local status
  status=$(e2e_wait_exit 10)
  [ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
}

# Cuts screenshot $1 to the main menu's text, which stands still while the menu waits: the same
# share of the window (x 37..72 %, y 32..66 %) at every scale and window size.
gl_menu_part() {
  local w h
  read -r w h < <(head -c 40 "$1" | tr '\n' ' ' | awk '{print $2, $3}')
  pamcut -left $((w * 37 / 100)) -top $((h * 32 / 100)) -width $((w * 35 / 100)) \
    -height $((h * 34 / 100)) "$1" >"$1.part" 2>/dev/null && mv "$1.part" "$1"
}

# The picture at scale 1 (the window of -scalefactor=1, border included).
GL_BASE_W=336 GL_BASE_H=206
# True when screenshot $1, a nearest-neighbour enlargement of the picture at any scale, shows the
# main menu ready for keys (screen_text_lib's menu_ready_in on the picture sampled back to scale 1).
gl_shows_menu() {
  "$LUMO_PPM" sample "$1" "$GL_BASE_W" "$GL_BASE_H" base.ppm 2>/dev/null && menu_ready_in base.ppm
}

# Starts the episode with the arguments given (after the window and scaling ones) and leaves the
# opening credits for the main menu, pressing X, which the menu ignores, every tenth of a second
# while predicate $1 is false for the window's screenshot (gl_now.ppm). Fails after 20 s without it,
# skipping the test first when there was no OpenGL context. Leaves the window id in GL_WIN.
gl_run_until() {
  local predicate=$1 until=$((SECONDS + 20)) next=0
  shift
  e2e_start -startlumo1 -fullscreen=false -scaletype=boxed "$@"
  while :; do
    GL_WIN=$(e2e_window)
    e2e_ms
    if [ "$E2E_MS" -ge "$next" ]; then
      e2e_key "$GL_WIN" x 2>/dev/null
      next=$((E2E_MS + 100))
    fi
    if gl_grab "$GL_WIN" gl_now.ppm && "$predicate" gl_now.ppm; then return 0; fi
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.05
  done
  case " $* " in *" -output=opengl "*) gl_require_context ;; esac
  cp gl_now.ppm "/tmp/opengl_${predicate}_actual.ppm" 2>/dev/null
  e2e_fail "$predicate is false for every picture in 20 s (the last in /tmp/opengl_${predicate}_actual.ppm); log: $(cat app.log)"
}

# Starts the episode with the arguments given, opens the main menu and takes $1 screenshots
# (prefix $2) of the menu's text, the first as soon as the menu is ready and the others 0.3 s
# apart; leaves the window id in GL_WIN.
gl_held_shots() {
  local count=$1 prefix=$2 i
  shift 2
  gl_run_until gl_shows_menu "$@"
  mv gl_now.ppm "${prefix}1.ppm"
  gl_menu_part "${prefix}1.ppm"
  for i in $(seq 2 "$count"); do
    sleep 0.3
    gl_screenshot "$GL_WIN" "$prefix$i.ppm"
    gl_menu_part "$prefix$i.ppm"
  done
}

# Skips the test when the program got no OpenGL context from this X server (the log says why).
gl_require_context() {
  if grep -q "Couldn't fetch OpenGL version\|Couldn't set video mode" app.log; then
    e2e_skip "no usable OpenGL context under Xvfb: $(grep -m1 -A1 "Couldn't" app.log | tr '\n' ' ')"
  fi
  grep -q "OpenGL context should be ready." app.log ||
    e2e_skip "no OpenGL context was opened: $(head -c 400 app.log)"
}

# The mean absolute difference of two pictures of equal size, per sample (0..255).
gl_mean_difference() {
  pamarith -difference "$1" "$2" 2>/dev/null | pamsumm -mean -brief 2>/dev/null
}

# Whether picture $1 equals one of the pictures $2...
gl_equals_any() {
  local shot=$1 s
  shift
  for s in "$@"; do cmp -s "$shot" "$s" && return 0; done
  return 1
}

# The smallest mean difference between picture $1 and pictures $2...
gl_closest() {
  local shot=$1 best="" s d
  shift
  for s in "$@"; do
    d=$(gl_mean_difference "$shot" "$s")
    [ -n "$d" ] || continue
    if [ -z "$best" ] || awk -v a="$d" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$d; fi
  done
  echo "$best"
}
