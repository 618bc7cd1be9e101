#!/bin/bash
# Ctrl+F9 during the game ends the program with status 0 and writes the settings file.
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"

e2e_start -startlumo1 -fullscreen=false
win=$(e2e_window)
win=$(e2e_wait_game "$win") # the game's video mode replaced the start-up console
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended before the key; log: $(cat app.log)"
[ ! -e brambleby-lumo.cfg ] || e2e_fail "a settings file exists before the end"

e2e_key "$win" ctrl+F9
e2e_wait_exit 10 >status.txt  # not in $( ): the status must be waited for by this shell
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after Ctrl+F9; log: $(cat app.log)"
grep -q '^fullscreen=false' brambleby-lumo.cfg 2>/dev/null || e2e_fail "settings not saved: $(cat brambleby-lumo.cfg 2>&1)"
echo "PASS"
