#!/bin/bash
# Closing the window while the game waits saves the settings and exits with status 0.
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"

e2e_start -startlumo1 -fullscreen=false -scalefactor=3
win=$(e2e_window)
win=$(e2e_wait_game "$win") # the game's video mode replaced the start-up console
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended before the close; log: $(cat app.log)"

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt  # not in $( ): the status must be waited for by this shell
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
# The command line's value reaches the file written at the end.
grep -q '^scalefactor=3' brambleby-lumo.cfg 2>/dev/null || e2e_fail "settings not saved: $(cat brambleby-lumo.cfg 2>&1)"
echo "PASS"
