#!/bin/bash
# A mapper file that moves the shutdown action from Ctrl+F9 to Ctrl+Q: Ctrl+F9 and Q alone do
# nothing, Ctrl+Q ends the program with status 0.
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
printf '%s\n' '# test mapping' 'key_f9 "key 290"' 'key_q "key 113"' \
  'hand_shutdown "key 113 mod1"' 'mod_1 "key 305" "key 306"' >brambleby-lumo-mapper-sdl1_2.map
cp brambleby-lumo-mapper-sdl1_2.map before.map

e2e_start -startlumo1 -fullscreen=false
win=$(e2e_window)
win=$(e2e_wait_game "$win") # the game's video mode replaced the start-up console
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended early; log: $(cat app.log)"

e2e_key "$win" ctrl+F9
sleep 1
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Ctrl+F9 ended the program; log: $(cat app.log)"
e2e_key "$win" q
sleep 1
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "Q alone ended the program; log: $(cat app.log)"

e2e_key "$win" ctrl+q
e2e_wait_exit 10 >status.txt  # not in $( ): the status must be waited for by this shell
status=$(<status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after Ctrl+Q; log: $(cat app.log)"
[ -e brambleby-lumo.cfg ] || e2e_fail "settings not saved"
cmp -s brambleby-lumo-mapper-sdl1_2.map before.map || e2e_fail "the mapper file was rewritten"
echo "PASS"
