#!/bin/bash
# -startlumo2 with only episode 1 present names episode 2 and does not fall back to episode 1.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup

"$LUMO_SAMPLE" GAMEDATA >sample.log 2>&1 || true
rm -rf GAMEDATA/LUMO2 GAMEDATA/LUMO3

e2e_start -startlumo2
win=$(e2e_window)
for _ in $(seq 1 50); do
  xwd -silent -id "$win" >shot.xwd || e2e_fail "screenshot failed"
  "$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 1 0 "Sorry, can't find a copy of Lumo 2, v1.31." >diff.txt && break
  sleep 0.2
done
"$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 1 0 "Sorry, can't find a copy of Lumo 2, v1.31." >diff.txt ||
  e2e_fail "no message for episode 2: $(cat diff.txt)"
# Nothing follows the one line (column 0 of row 2 holds the cursor).
[ "$("$LUMO_PPM" mask shot.xwd 17 39 711 16 AAAAAA | tr -d '0\n')" = "" ] || e2e_fail "row 2 is not empty"

e2e_close_window "$win"
e2e_wait_exit 5 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status; log: $(cat app.log)"
[ ! -e brambleby-lumo.cfg ] || e2e_fail "a settings file was written"
echo "PASS"
