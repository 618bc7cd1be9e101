#!/bin/bash
# With no episode in GAMEDATA the two "can't find" lines are shown; after a key the program exits 0
# and the settings file keeps exactly its previous content.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
# Screenshots are read from xwd's own dump: xwdtopnm mixes up the colours of DirectColor windows.
FONT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data/fonts" && pwd)/vga-8x16.bin"
e2e_setup

wait_for_text() {
  for _ in $(seq 1 50); do
    xwd -silent -id "$1" >shot.xwd || e2e_fail "screenshot failed"
    "$LUMO_PPM" text shot.xwd "$FONT" 8 7 "$2" 0 "$3" >diff.txt && return 0
    sleep 0.2
  done
  e2e_fail "row $2 does not show '$3': $(cat diff.txt)"
}

# Settings that the console screen overrides for its own display must not reach the file.
printf 'fullscreen=true\nscalefactor=3\nemulatedgfx=ega\n# kept as it is\noutput=overlay\n' >brambleby-lumo.cfg
cp brambleby-lumo.cfg before.cfg

e2e_start
win=$(e2e_window)
wait_for_text "$win" 1 "Sorry, can't find any supported copy of a Lumo episode."
wait_for_text "$win" 2 "Supported Lumo 1/2/3 version: 1.31"
[ "$("$LUMO_PPM" size shot.xwd)" = "736 414" ] || e2e_fail "window is $("$LUMO_PPM" size shot.xwd), not 736 414"

e2e_key "$win" Return 2>/dev/null # the program may be gone before the key is released
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after a key; log: $(cat app.log)"
cmp -s brambleby-lumo.cfg before.cfg || e2e_fail "the settings file changed: $(cat brambleby-lumo.cfg)"
echo "PASS"
