#!/bin/bash
# Alt+Enter switches the game to full screen at the desktop size and back to the window; the
# setting as left by the last switch is saved at the end.
source "$LUMO_E2E_LIB"
E2E_SCREEN=1600x900x24
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"

# Width and height of the window that SDL draws into: the child of the titled window, which
# SDL moves into its full-screen window and back.
size_of() { xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
viewable() { xwininfo -id "$1" | grep -q 'IsViewable'; }
# Keys through the X test extension: in full screen SDL holds the keyboard grab.
press() { xdotool key "$1"; }

e2e_start -startlumo1 -fullscreen=false
win=$(e2e_window)
sleep 2
draw=$(xwininfo -children -id "$win" | awk '/child(ren)?:/ {getline; print $1; exit}')
[ -n "$draw" ] || e2e_fail "no drawing window inside $win"
windowed=$(size_of "$draw")
[ "$windowed" != 1600x900 ] || e2e_fail "the window already has the desktop size"

wait_size() { # $1 expected size
  local i
  for i in $(seq 1 50); do
    [ "$(size_of "$draw")" = "$1" ] && viewable "$draw" && return 0
    sleep 0.1
  done
  e2e_fail "drawing window is $(size_of "$draw"), not $1; log: $(cat app.log)"
}

xdotool windowfocus --sync "$win" 2>/dev/null
press alt+Return
wait_size 1600x900
press alt+Return
wait_size "$windowed"
press alt+Return
wait_size 1600x900

press ctrl+F9
status=$(e2e_wait_exit 10)
[ "$status" = 0 ] || e2e_fail "exit status $status after Ctrl+F9; log: $(cat app.log)"
grep -q '^fullscreen=true' brambleby-lumo.cfg 2>/dev/null || e2e_fail "full screen not saved: $(cat brambleby-lumo.cfg 2>&1)"
echo "PASS"
