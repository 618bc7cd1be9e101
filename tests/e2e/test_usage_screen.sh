#!/bin/bash
# A rejected argument shows the usage screen in a 736x414 window, waits for a key, exits 0 and
# writes no settings file.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup


e2e_start fullscreen=true
win=$(e2e_window)
e2e_wait_text "$win" 1 "Usage:"
[ "$("$LUMO_PPM" size shot.xwd)" = "736 414" ] || e2e_fail "window is $("$LUMO_PPM" size shot.xwd), not 736 414"
e2e_wait_text "$win" 2 "brambleby-lumo <optional args>"
e2e_wait_text "$win" 5 "-startlumo1: Load Lumo 1 v1.31."
e2e_wait_text "$win" 17 "Example 2: brambleby-lumo -showlauncher"
# The 7-line border above the picture is black.
[ "$("$LUMO_PPM" pixel shot.xwd 100 3)" = "000000" ] || e2e_fail "the border is not black"

# Still waiting for a key.
sleep 0.5
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended without a key"

e2e_key "$win" space 2>/dev/null # the program may be gone before the key is released
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after a key; log: $(cat app.log)"
[ ! -e brambleby-lumo.cfg ] || e2e_fail "the usage screen wrote a settings file"
echo "PASS"
