#!/bin/bash
# With no episode in GAMEDATA the two "can't find" lines are shown; after a key the program exits 0
# and the settings file keeps exactly its previous content.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup


# Settings that the console screen overrides for its own display must not reach the file.
printf 'fullscreen=true\nscalefactor=3\nemulatedgfx=ega\n# kept as it is\noutput=overlay\n' >brambleby-lumo.cfg
cp brambleby-lumo.cfg before.cfg

e2e_start
win=$(e2e_window)
e2e_wait_text "$win" 1 "Sorry, can't find any supported copy of a Lumo episode."
e2e_wait_text "$win" 2 "Supported Lumo 1/2/3 version: 1.31"
[ "$("$LUMO_PPM" size shot.xwd)" = "736 414" ] || e2e_fail "window is $("$LUMO_PPM" size shot.xwd), not 736 414"

e2e_key "$win" Return 2>/dev/null # the program may be gone before the key is released
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after a key; log: $(cat app.log)"
cmp -s brambleby-lumo.cfg before.cfg || e2e_fail "the settings file changed: $(cat brambleby-lumo.cfg)"
echo "PASS"
