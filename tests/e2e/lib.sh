# Shared helpers for the end-to-end tests: the real binary in a real window under Xvfb.
# Source it from a test script; it sets up a scratch working directory and an X server.
set -u

# Fails the test. Called inside a command substitution ($(e2e_window)), it ends the test's own
# shell too, so a failure never leaves the script running on with an empty value.
e2e_fail() {
  echo "FAIL: $*" >&2
  [ "$BASH_SUBSHELL" -gt 0 ] && kill -TERM $$
  exit 1
}

# Ends the test as skipped (ctest's SKIP_RETURN_CODE), with the reason.
E2E_SKIP=77
e2e_skip() {
  echo "SKIP: $*"
  exit "$E2E_SKIP"
}

# The VGA 8x16 font the console uses, for composing expected text cells.
E2E_FONT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data/fonts" && pwd)/vga-8x16.bin"

# Waits (up to 10 s) until text row $2 of window $1 shows the text $3 from column 0 (a console at
# scale 1 inside the 8/7-pixel vga border). Screenshots are read from xwd's own dump: xwdtopnm
# mixes up the colours of DirectColor windows. Leaves the last dump in shot.xwd.
e2e_wait_text() {
  local until=$((SECONDS + 10))
  while :; do
    xwd -silent -id "$1" >shot.xwd || e2e_fail "screenshot failed"
    "$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 "$2" 0 "$3" >diff.txt && return 0
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.05
  done
  e2e_fail "row $2 does not show '$3': $(cat diff.txt)"
}

# Starts Xvfb on a free display (screen size "${E2E_SCREEN:-1920x1080x24}") and a scratch dir.
e2e_setup() {
  command -v Xvfb >/dev/null || e2e_skip "Xvfb not installed"
  E2E_DIR=$(mktemp -d)
  cd "$E2E_DIR" || exit 1
  # Xvfb picks a free display itself and reports its number, so parallel runs never collide.
  # -noreset: without it the server resets when its last client disconnects and drops a
  # connection that arrives meanwhile, and SDL opens the display twice in a row at start.
  Xvfb -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1920x1080x24}" -nolisten tcp \
    3>"$E2E_DIR/.xdisplay" >/dev/null 2>&1 &
  E2E_XVFB_PID=$!
  local n
  for n in $(seq 1 100); do
    [ -s "$E2E_DIR/.xdisplay" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$E2E_DIR/.xdisplay")"
  local i
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdpyinfo >/dev/null 2>&1 || e2e_fail "Xvfb did not start"
  trap e2e_teardown EXIT
  trap 'exit 1' TERM
  export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
}

e2e_teardown() {
  [ -n "${E2E_APP_PID:-}" ] && kill "$E2E_APP_PID" 2>/dev/null
  # Background helpers of the test (a writer blocked on a named pipe, say) end with it.
  local job
  for job in $(jobs -p); do kill "$job" 2>/dev/null; done
  # Wait until the X server has gone: a dying server removes its socket on the way out, and
  # would take the socket of the next test's server with it if that one reused the number.
  if [ -n "${E2E_XVFB_PID:-}" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null
    wait "$E2E_XVFB_PID" 2>/dev/null
  fi
  [ -n "${E2E_KEEP:-}" ] || rm -rf "$E2E_DIR"
}

# Starts the program in the background with the given arguments; stderr goes to app.log.
# A wrapper records the exit status in app.status, so e2e_wait_exit works from any subshell.
e2e_start() {
  rm -f app.status app.pid
  ( "$LUMO_BIN" "$@" >app.out 2>app.log &
    echo $! >app.pid
    wait $!
    echo $? >app.status.tmp && mv app.status.tmp app.status ) &
  local i
  for i in $(seq 1 50); do [ -s app.pid ] && break; sleep 0.02; done
  E2E_APP_PID=$(cat app.pid)
}

# Waits (up to 15 s) for the program's window and prints its X window id. Polls every 50 ms
# (xdotool's own --sync waits half a second between looks), so that the window is seen while
# the program still shows its start-up console.
e2e_window() {
  local id _
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^Brambleby Lumo$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  e2e_fail "no window appeared on $DISPLAY; log: $(cat app.log 2>/dev/null)"
}

# Size of window $1 as "WIDTHxHEIGHT", or nothing when it no longer exists.
e2e_window_size() {
  xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {if (w) print w "x" h}'
}

# Waits (up to 15 s) until the program has switched from its start-up console to the game's
# video mode: its window (found by name, as SDL may create a new one) is another window than
# $1 or has another size. Prints the game's window id.
e2e_wait_game() {
  local before now id _
  before=$(e2e_window_size "$1")
  for _ in $(seq 1 300); do
    id=$(xdotool search --onlyvisible --name "^Brambleby Lumo$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      now=$(e2e_window_size "$id")
      if [ -n "$now" ] && { [ "$id" != "$1" ] || [ "$now" != "$before" ]; }; then
        echo "$id"
        return 0
      fi
    fi
    sleep 0.05
  done
  e2e_fail "the program stayed in its start-up console (window $1, $before); log: $(cat app.log 2>/dev/null)"
}

# Waits (up to $1 seconds, default 10) for the program to end and prints its exit status
# ("timeout" if it is still running).
e2e_wait_exit() {
  local t=${1:-10} i
  for i in $(seq 1 $((t * 20))); do
    if [ -s app.status ]; then cat app.status; return; fi
    sleep 0.05
  done
  echo timeout
}

# Screenshot of window $1 as a binary PPM in file $2.
# (xwdtopnm mixes up the colours of SDL's DirectColor windows, so ppm_tool converts the dump.)
e2e_screenshot() {
  xwd -silent -id "$1" >"$2.xwd" || e2e_fail "screenshot failed"
  "$LUMO_PPM" convert "$2.xwd" "$2" || e2e_fail "screenshot conversion failed"
  rm -f "$2.xwd"
}

# Screenshot of window $1 as a binary PPM in file $2, cut out of a dump of the root window: an
# OpenGL window's own dump need not hold its picture. False when the window has gone.
e2e_root_screenshot() {
  local geo x y w h
  geo=$(xwininfo -id "$1" 2>/dev/null) || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geo")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geo")
  w=$(sed -n 's/.*Width: *//p' <<<"$geo")
  h=$(sed -n 's/.*Height: *//p' <<<"$geo")
  xwd -silent -root >root.xwd && "$LUMO_PPM" crop root.xwd "$x" "$y" "$w" "$h" "$2"
}

# Closes window $1 as the window manager would (WM_DELETE_WINDOW).
e2e_close_window() {
  "$LUMO_XCLOSE" "$1" || e2e_fail "could not send the close request"
}

# From the world map's start (after New Game): the right arrow walks the hero onto entrance 1,
# which lies beside the start in front of a wall, and the jump key ($2, Control_L by default)
# enters level 1.
e2e_enter_level_1() {
  sleep 1.5
  e2e_walk_into_level_1 "$@"
}
# The same once the map is known to take keys (screen_text_lib's wait_map).
e2e_walk_into_level_1() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool keydown --window "$1" Right; sleep 0.8; xdotool keyup --window "$1" Right
  xdotool keydown --window "$1" "${2:-Control_L}"; sleep 0.15; xdotool keyup --window "$1" "${2:-Control_L}"
}

# Milliseconds of the wall clock, in E2E_MS.
e2e_ms() {
  local t=${EPOCHREALTIME//[.,]/}
  E2E_MS=$((t / 1000))
}

# Sends key $2 (xdotool key name) to window $1.
e2e_key() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key --window "$1" "$2"
}

# Whether the program runs on sdl12-compat (SDL 1.2's interface over SDL2) rather than on
# classic SDL 1.2: the libSDL-1.2 it loads names the SDL2 library it opens.
e2e_sdl_is_compat() {
  local lib
  lib=$(ldd "$LUMO_BIN" | awk '/libSDL-1[.]2[.]so/ {print $3; exit}')
  [ -n "$lib" ] && grep -q 'libSDL2-2[.]0[.]so' "$lib"
}
