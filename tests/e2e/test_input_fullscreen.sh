#!/bin/bash
# Alt+Enter switches the game to full screen at the desktop size and back to the window; the
# setting as left by the last switch is saved at the end.
source "$LUMO_E2E_LIB"
E2E_SCREEN=1600x900x24
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"

# The sizes of the viewable windows, one line each. SDL draws full screen into a window of its
# own and may recreate its windows on a switch, so windows are told apart by size and state.
viewable_sizes() {
  xwininfo -root -tree | grep -o '^ *0x[0-9a-f]*' | while read -r id; do
    xwininfo -id "$id" 2>/dev/null |
      awk '/Width:/ {w=$2} /Height:/ {h=$2} /Map State:/ {m=$3} END {if (m == "IsViewable") print w "x" h}'
  done
}
# Waits (up to $3 tenths of a second, default 50) until a window of size $1 is viewable and none
# of size $2 is.
shown() {
  local i sizes
  for i in $(seq 1 "${3:-50}"); do
    sizes=$(viewable_sizes)
    if grep -qx "$1" <<<"$sizes" && ! grep -qx "$2" <<<"$sizes"; then return 0; fi
    sleep 0.1
  done
  return 1
}
wait_shown() {
  shown "$1" "$2" || e2e_fail "expected a $1 window and none of $2; viewable: $(echo $(viewable_sizes)); log: $(cat app.log)"
}
# Keys through the X test extension: in full screen SDL holds the keyboard grab.
press() { xdotool key "$1"; }

e2e_start -startlumo1 -fullscreen=false
win=$(e2e_window)
win=$(e2e_wait_game "$win") # the game's video mode replaced the start-up console
windowed=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$windowed" != 1600x900 ] || e2e_fail "the window already has the desktop size"
wait_shown "$windowed" 1600x900

# Alt+Enter until the window shows as $1 (not $2). Right after a switch the new window may not
# hold the keyboard yet (slow under the sanitizers), so a press that changed nothing within 8 s
# is repeated once.
switch_to() {
  press alt+Return
  shown "$1" "$2" 80 && return 0
  press alt+Return
  wait_shown "$1" "$2"
}

xdotool windowfocus --sync "$win" 2>/dev/null
switch_to 1600x900 "$windowed"
switch_to "$windowed" 1600x900
switch_to 1600x900 "$windowed"

# Right after a switch the new full-screen window may not hold the keyboard yet (slow under the
# sanitizers), so a press that arrives too early is repeated.
for attempt in 1 2 3; do
  sleep 1
  press ctrl+F9
  e2e_wait_exit 5 >status.txt # not in $( ): the status must be waited for by this shell
  [ "$(<status.txt)" = timeout ] || break
done
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after Ctrl+F9; log: $(cat app.log)"
grep -q '^fullscreen=true' brambleby-lumo.cfg 2>/dev/null || e2e_fail "full screen not saved: $(cat brambleby-lumo.cfg 2>&1)"
echo "PASS"
