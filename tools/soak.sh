#!/bin/bash
# Soak test: the AddressSanitizer build in demo mode (compat_demomode=true) on the sample
# episodes, in a window under Xvfb, for the given number of minutes with a random key storm
# (arrows, jump, fire, Space, Esc and its answers, function keys). Prints the resident memory
# every minute and fails on any sanitizer report, a crash, a hang (the window's picture
# unchanged for 10 s while keys keep arriving) or resident memory growing by more than the
# bound after the first minute.
#   tools/soak.sh [minutes, default 10]
# Environment: LUMO_SOAK_BUILD (default build-asan; configured with -DLUMO_SANITIZE=ON and built
# when it holds no program), LUMO_SOAK_RSS_KB (allowed growth, default 32768 KB),
# LUMO_SOAK_SEED (the key storm's random seed, default the time).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
[[ $minutes =~ ^[0-9]+$ && $minutes -gt 0 ]] || { echo "usage: tools/soak.sh [minutes]" >&2; exit 2; }
build=${LUMO_SOAK_BUILD:-$root/build-asan}
bound=${LUMO_SOAK_RSS_KB:-32768}
RANDOM=${LUMO_SOAK_SEED:-$(date +%s)}
for tool in Xvfb xdotool xwd md5sum; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is not installed" >&2; exit 2; }
done

if [ ! -x "$build/brambleby-lumo" ]; then
  echo "soak: building the sanitizer build in $build"
  cmake -S "$root" -B "$build" -DLUMO_SANITIZE=ON -DBUILD_TESTING=OFF -DLUMO_BENCH=OFF >/dev/null &&
    cmake --build "$build" -j"$(nproc)" --target brambleby-lumo lumo-make-sample >/dev/null ||
    { echo "soak: build failed" >&2; exit 1; }
fi
program="$build/brambleby-lumo"

work=$(mktemp -d)
cd "$work" || exit 1
app_pid="" xvfb_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  [ -n "${LUMO_SOAK_KEEP:-}" ] && echo "soak: files kept in $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "SOAK FAIL: $*" >&2
  echo "--- last lines of the program's log:" >&2
  tail -n 40 app.log >&2 2>/dev/null
  exit 1
}

Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>xdisplay >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s xdisplay ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 xdisplay)"
export SDL_AUDIODRIVER=dummy
# Halt at the first report; a small quarantine keeps the sanitizer's own memory flat.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:quarantine_size_mb=16:malloc_context_size=20"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Leaks inside the X11 and SDL libraries at exit are not ours; everything else is reported.
printf 'leak:libX11.so\nleak:libxcb.so\nleak:libSDL-1.2.so\nleak:libSDL2-2.0.so\n' >lsan.supp
export LSAN_OPTIONS="suppressions=$work/lsan.supp:print_suppressions=0"
"$build/lumo-make-sample" GAMEDATA >gen.log 2>&1 || fail "the sample generator failed: $(cat gen.log)"

# The program, restarted should the storm end it in an orderly way (an answered quit prompt).
starts=0
start_program() {
  "$program" -startlumo1 -fullscreen=false -compat_demomode=true -output=surface >>app.log 2>&1 &
  app_pid=$!
  starts=$((starts + 1))
  win=""
  for _ in $(seq 1 300); do
    win=$(xdotool search --onlyvisible --name "^Brambleby Lumo$" 2>/dev/null | head -n 1)
    [ -n "$win" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "no window appeared"
}
# Whether the program still runs; an ended one is judged by its status and log.
check_alive() {
  kill -0 "$app_pid" 2>/dev/null && return 0
  wait "$app_pid"
  local status=$?
  app_pid=""
  grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' app.log && fail "sanitizer report"
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  echo "soak: the program ended in order (start $starts); starting it again"
  start_program
}
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status" 2>/dev/null; }

keys=(Left Right Up Down Left Right Up Down Control_L Alt_L Control_L space space Return
  Escape y n Escape n F1 F2 F3 F4 F5 F6 F7 F8 F10 F12)
start_program
begin=$(date +%s)
end=$((begin + minutes * 60))
next_minute=$((begin + 60))
first_rss="" rss="" last_hash="" last_change=$(date +%s) minute=0
while [ "$(date +%s)" -lt "$end" ]; do
  # A burst of keys, some held for a while.
  for _ in 1 2 3 4 5 6 7 8; do
    k=${keys[RANDOM % ${#keys[@]}]}
    if [ $((RANDOM % 4)) -eq 0 ]; then
      xdotool keydown --window "$win" "$k" 2>/dev/null
      sleep 0.$((RANDOM % 5))
      xdotool keyup --window "$win" "$k" 2>/dev/null
    else
      xdotool key --window "$win" "$k" 2>/dev/null
    fi
  done
  check_alive
  grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' app.log && fail "sanitizer report"

  now=$(date +%s)
  hash=$(xwd -silent -id "$win" 2>/dev/null | md5sum | cut -d' ' -f1)
  if [ "$hash" != "$last_hash" ]; then last_hash=$hash; last_change=$now; fi
  [ $((now - last_change)) -ge 10 ] && { kill -0 "$app_pid" 2>/dev/null && fail "hang: no new frame for 10 s"; }

  if [ "$now" -ge "$next_minute" ]; then
    minute=$((minute + 1))
    next_minute=$((next_minute + 60))
    rss=$(rss_kb)
    [ -n "$rss" ] || continue
    [ -n "$first_rss" ] || first_rss=$rss
    echo "soak: minute $minute: RSS $rss KB (first minute $first_rss KB, starts $starts)"
    [ $((rss - first_rss)) -le "$bound" ] || fail "RSS grew by $((rss - first_rss)) KB (bound $bound KB)"
  fi
done

# An orderly end (Ctrl+F9, the default shutdown binding), so that the leak check runs.
xdotool key --window "$win" ctrl+F9 2>/dev/null
for _ in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end at Ctrl+F9"
wait "$app_pid"
status=$?
app_pid=""
grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' app.log && fail "sanitizer report"
[ "$status" -eq 0 ] || fail "the program ended with status $status at Ctrl+F9"
echo "SOAK PASS: $minutes minute(s), $starts start(s), RSS ${rss:-?} KB at the end, ${first_rss:-?} KB at the first minute"
