#!/bin/bash
# Ctrl+F11 in the launcher, as in the game: the launcher's 320x240 picture is written as the next
# numbered PNG in the working directory and named on standard error; the PNG equals the picture
# the window shows (at scale 2, reduced back), and the launcher goes on as before.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
# shellcheck source=launcher_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/launcher_lib.sh"
e2e_setup
command -v pngtopnm >/dev/null && command -v pamscale >/dev/null || e2e_skip "netpbm not installed"
"$LUMO_SAMPLE" --episode 1 GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"

e2e_start -showlauncher -fullscreen=false
win=$(e2e_window)
launcher_wait_text "$win" 68 10 "Brambleby Lumo Launcher" 55FFFF
e2e_key "$win" Down # a picture that is not the first one drawn: Add vanilla ... selected
launcher_wait_text "$win" 4 78 "Add vanilla Lumo cmdline arg /K" FFFFFF

e2e_key "$win" ctrl+F11
for _ in $(seq 1 50); do
  [ -s brambleby-lumo-0001.png ] && grep -q 'brambleby-lumo-0001.png' app.log && break
  sleep 0.1
done
grep -q 'Screenshot 320x240 written to brambleby-lumo-0001.png' app.log ||
  e2e_fail "no screenshot after Ctrl+F11; files: $(ls); log: $(cat app.log)"

xwd -silent -id "$win" >window.xwd || e2e_fail "window dump failed"
"$LUMO_PPM" convert window.xwd window.ppm || e2e_fail "cannot read the window dump"
[ "$("$LUMO_PPM" size window.ppm)" = "640 480" ] || e2e_fail "the window is $("$LUMO_PPM" size window.ppm)"
pamscale -reduce 2 window.ppm 2>/dev/null | "$LUMO_PPM" convert - window_half.ppm || e2e_fail "reduction failed"
pngtopnm brambleby-lumo-0001.png 2>/dev/null | "$LUMO_PPM" convert - shot.ppm ||
  e2e_fail "brambleby-lumo-0001.png is no PNG netpbm can read"
[ "$("$LUMO_PPM" size shot.ppm)" = "320 240" ] || e2e_fail "the PNG is $("$LUMO_PPM" size shot.ppm), not 320x240"
cmp -s window_half.ppm shot.ppm || {
  cp window_half.ppm /tmp/launcher_screenshot_window_actual.ppm
  cp shot.ppm /tmp/launcher_screenshot_png_actual.ppm
  e2e_fail "the PNG is not the window's picture (both in /tmp/launcher_screenshot_*_actual.ppm)"
}

# The key reached no screen: the same item is selected, and the next key still moves it.
launcher_wait_text "$win" 4 78 "Add vanilla Lumo cmdline arg /K" FFFFFF
e2e_key "$win" Down
launcher_wait_text "$win" 4 112 "Settings" FFFFFF

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt); log: $(cat app.log)"
echo "PASS"
