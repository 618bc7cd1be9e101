#!/bin/bash
# Closing the window while the usage screen waits for a key ends the program at once, status 0.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup

e2e_start -nosuchkey=1
win=$(e2e_window)
for _ in $(seq 1 50); do
  xwd -silent -id "$win" >shot.xwd || e2e_fail "screenshot failed"
  "$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 1 0 "Usage:" >diff.txt && break
  sleep 0.2
done
"$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 1 0 "Usage:" >diff.txt || e2e_fail "no usage screen: $(cat diff.txt)"

e2e_close_window "$win"
e2e_wait_exit 2 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the window; log: $(cat app.log)"
[ ! -e brambleby-lumo.cfg ] || e2e_fail "the usage screen wrote a settings file"
echo "PASS"
