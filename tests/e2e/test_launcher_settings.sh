#!/bin/bash
# -showlauncher -startlumo2 shows the launcher, whatever the episode switch: its title read back
# from the window in the launcher's font, the present episode (2 only) offered. A setting changed
# through the screens with keys and clicks is in brambleby-lumo.cfg after "Yes" on the quit
# confirmation, which ends the program with status 0.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
# shellcheck source=launcher_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/launcher_lib.sh"
e2e_setup
"$LUMO_SAMPLE" --episode 2 GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"

e2e_start -showlauncher -startlumo2
win=$(e2e_window)
[ "$(xwininfo -id "$win" | grep -E '^ *(Width|Height):' | tr -d ' \n')" = "Width:640Height:480" ] ||
  e2e_fail "the launcher window is not 640x480: $(xwininfo -id "$win")"
launcher_wait_text "$win" 68 10 "Brambleby Lumo Launcher" 55FFFF
launcher_wait_text "$win" 4 44 "Play Lumo 2 v1.31" FFFFFF # selected
launcher_wait_text "$win" 4 78 "Add vanilla Lumo cmdline arg /K" AAAAAA
launcher_wait_text "$win" 4 112 "Settings" AAAAAA
[ ! -e brambleby-lumo.cfg ] || e2e_fail "a settings file exists before the end"

# Settings by a click, Video Settings by a key, page 2 by a click on Next, page 3 by Page Down.
launcher_click "$win" 40 112
launcher_wait_text "$win" 128 10 "Settings" 55FFFF
e2e_key "$win" Return
launcher_wait_text "$win" 104 10 "Video Settings" 55FFFF
launcher_wait_text "$win" 4 44 "Fullscreen resolution*" FFFFFF
launcher_click "$win" 300 220
launcher_wait_text "$win" 4 44 "Output method**" FFFFFF
e2e_key "$win" Next
launcher_wait_text "$win" 4 78 "Scale factor" AAAAAA
launcher_click "$win" 300 220 # no Next on the last page: a click on no item clears the selection
launcher_wait_text "$win" 4 44 "Scale type" AAAAAA
e2e_key "$win" Down # the first item
launcher_wait_text "$win" 4 44 "Scale type" FFFFFF
e2e_key "$win" Down
launcher_wait_text "$win" 4 78 "Scale factor" FFFFFF
for _ in 1 2 3; do e2e_key "$win" Right; done
# "3" centred in the 56-pixel value area that starts at 228.
launcher_wait_text "$win" $((228 + 16 + 24)) 78 "3" FFFF55
# A click on the left half of the value area steps back, one on the right arrows forward.
launcher_click "$win" 240 80
launcher_wait_text "$win" $((228 + 16 + 24)) 78 "2" FFFF55
launcher_click "$win" 305 80
launcher_click "$win" 305 80
launcher_wait_text "$win" $((228 + 16 + 24)) 78 "4" FFFF55

# Back to the main menu (the back button, then Escape), Escape asks to quit.
launcher_click "$win" 20 16
launcher_wait_text "$win" 128 10 "Settings" 55FFFF
e2e_key "$win" Escape
launcher_wait_text "$win" 68 10 "Brambleby Lumo Launcher" 55FFFF
e2e_key "$win" Escape
launcher_wait_text "$win" 40 10 "Are you sure you want to quit?" 55FFFF
launcher_wait_text "$win" 4 44 "Yes" FFFFFF
[ -e brambleby-lumo.cfg ] && e2e_fail "the settings file was written before the end"
launcher_click "$win" 20 44
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after Yes; log: $(cat app.log)"
grep -qx 'scalefactor=4' brambleby-lumo.cfg || e2e_fail "scalefactor=4 not saved: $(cat brambleby-lumo.cfg 2>&1)"
[ "$(wc -l <brambleby-lumo.cfg)" = 20 ] || e2e_fail "settings file: $(cat brambleby-lumo.cfg)"
echo "PASS"
