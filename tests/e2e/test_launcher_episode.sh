#!/bin/bash
# The launcher offers the present episodes only (1 and 3 here), and the episode clicked on boots:
# its loading lines in the text console, then its graphics. EGAHEAD is a named pipe, so the boot
# waits in its graphics loading until the test gives it the file.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
# shellcheck source=launcher_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/launcher_lib.sh"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"
"$LUMO_SAMPLE" --episode 3 GAMEDATA >>sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"
head=GAMEDATA/LUMO3/EGAHEAD.LM3
mv "$head" egahead.real
mkfifo "$head"

# The game's own display settings: the console at scale 1 in a window.
e2e_start -showlauncher -fullscreen=false -scalefactor=1 -output=surface -scaletype=boxed -emulatedgfx=vga
win=$(e2e_window)
launcher_wait_text "$win" 68 10 "Brambleby Lumo Launcher" 55FFFF
launcher_wait_text "$win" 4 44 "Play Lumo 1 v1.31" FFFFFF
launcher_wait_text "$win" 4 78 "Play Lumo 3 v1.31" AAAAAA
launcher_wait_text "$win" 4 112 "Add vanilla Lumo cmdline arg /K" AAAAAA

launcher_click "$win" 60 80
e2e_wait_text "$win" 0 "Loading Lumo part 3... (version 1.31 1/23/90)"
e2e_wait_text "$win" 1 "Joystick detected"
e2e_wait_text "$win" 2 "VGA card detected"
[ "$("$LUMO_PPM" size shot.xwd)" = "736 414" ] || e2e_fail "console window is $("$LUMO_PPM" size shot.xwd)"

cat egahead.real >"$head" &
# The graphics mode replaces the console.
for _ in $(seq 1 150); do
  size=$(xwininfo -id "$win" 2>/dev/null | grep -E '^ *(Width|Height):' | tr -d ' \n')
  [ -n "$size" ] && [ "$size" != "Width:736Height:414" ] && break
  sleep 0.1
done
[ "$size" != "Width:736Height:414" ] || e2e_fail "the console stayed after the graphics were given"
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the episode ended early; log: $(cat app.log)"
e2e_close_window "$win"
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status; log: $(cat app.log)"
echo "PASS"
