# Helpers of the OpenGL end-to-end tests: the main menu of the sample episode through one output
# method, compared with the software surface's picture of the same screen.
# Source it after lib.sh's e2e_setup.

# Mesa's software rasterizer serves the OpenGL context under Xvfb.
export LIBGL_ALWAYS_SOFTWARE=1

# The window's picture as 8-bit PPM, cut out of a dump of the root window (TrueColor): SDL's
# window may use a DirectColor visual that a window dump does not translate faithfully.
gl_screenshot() {
  local geo x y w h
  geo=$(xwininfo -id "$1") || e2e_fail "no window information"
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geo")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geo")
  w=$(sed -n 's/.*Width: *//p' <<<"$geo")
  h=$(sed -n 's/.*Height: *//p' <<<"$geo")
  xwd -silent -root | xwdtopnm 2>/dev/null | pamcut -left "$x" -top "$y" -width "$w" -height "$h" |
    pamdepth 255 >"$2" 2>/dev/null || e2e_fail "screenshot failed"
}

gl_sample_episode() {
  "$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
}

# Ends the running program through its window.
gl_stop() {
  e2e_close_window "$1"
  local status
  status=$(e2e_wait_exit 10)
  [ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
}

# Cuts screenshot $1 to the main menu's text, which stands still while the backdrop's sprites
# move: the same share of the window (x 37..72 %, y 32..66 %) at every scale and window size.
gl_menu_part() {
  local w h
  read -r w h < <(head -c 40 "$1" | tr '\n' ' ' | awk '{print $2, $3}')
  pamcut -left $((w * 37 / 100)) -top $((h * 32 / 100)) -width $((w * 35 / 100)) \
    -height $((h * 34 / 100)) "$1" >"$1.part" 2>/dev/null && mv "$1.part" "$1"
}

# Starts the episode with the arguments given, skips the opening credits to the main menu and
# takes $1 screenshots (prefix $2) of the menu's text, half a second apart; leaves the window id
# in GL_WIN.
gl_held_shots() {
  local count=$1 prefix=$2 i
  shift 2
  e2e_start -startlumo1 -fullscreen=false -scaletype=boxed "$@"
  GL_WIN=$(e2e_window)
  sleep 2
  GL_WIN=$(e2e_window)
  e2e_key "$GL_WIN" Return
  sleep 1
  for i in $(seq 1 "$count"); do
    GL_WIN=$(e2e_window)
    sleep 0.5
    gl_screenshot "$GL_WIN" "$prefix$i.ppm"
    gl_menu_part "$prefix$i.ppm"
  done
}

# Skips the test when the program got no OpenGL context from this X server (the log says why).
gl_require_context() {
  if grep -q "Couldn't fetch OpenGL version\|Couldn't set video mode" app.log; then
    echo "SKIP: no usable OpenGL context under Xvfb: $(grep -m1 -A1 "Couldn't" app.log | tr '\n' ' ')"
    exit 0
  fi
  grep -q "OpenGL context should be ready." app.log ||
    { echo "SKIP: no OpenGL context was opened: $(head -c 400 app.log)"; exit 0; }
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
