#!/bin/bash
# Damaged files, as a user meets them, each say what failed: an empty mapper file loads the
# default bindings (Ctrl+F9 still ends the program) with the malformed-file warning; an
# executable cut by one byte shows the missing-episode line and the log says why it was refused;
# a directory in place of a text file shows "Missing a text file!" and the log names the file.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"

# 1. An empty mapper file.
: >brambleby-lumo-mapper-sdl1_2.map
e2e_start -startlumo1 -fullscreen=false
win=$(e2e_window)
win=$(e2e_wait_game "$win")
e2e_key "$win" ctrl+F9
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
[ "$(cat status.txt)" = 0 ] || e2e_fail "Ctrl+F9 with an empty mapper file: status $(cat status.txt); log: $(cat app.log)"
grep -qx "Warning: Mapper file is not properly formatted; Reverting to defaults." app.log ||
  e2e_fail "no warning about the empty mapper file; log: $(cat app.log)"
[ ! -s brambleby-lumo-mapper-sdl1_2.map ] || e2e_fail "the empty mapper file was rewritten"
rm -f brambleby-lumo-mapper-sdl1_2.map

# 2. An executable one byte short.
cp GAMEDATA/LUMO1/LUMO1.EXE LUMO1.EXE.good
size=$(stat -c %s LUMO1.EXE.good)
truncate -s $((size - 1)) GAMEDATA/LUMO1/LUMO1.EXE
e2e_start -startlumo1 -fullscreen=false
win=$(e2e_window)
e2e_wait_text "$win" 1 "Sorry, can't find a copy of Lumo 1, v1.31."
grep -q "^Warning: GAMEDATA/LUMO1/LUMO1.EXE refused: it is $((size - 1)) bytes long, not the " app.log ||
  e2e_fail "the log does not say why the executable was refused: $(cat app.log)"
e2e_close_window "$win"
e2e_wait_exit 5 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt) after the missing-episode screen"
mv LUMO1.EXE.good GAMEDATA/LUMO1/LUMO1.EXE

# 3. A directory in place of the story text.
rm -f GAMEDATA/LUMO1/STORYTXT.LM1
mkdir GAMEDATA/LUMO1/STORYTXT.LM1
# At scale 1, boxed, the text screen's cells lie where the start-up console's do.
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1
win=$(e2e_window)
for _ in $(seq 1 100); do grep -q "STORYTXT" app.log && break; sleep 0.1; done
grep -qx "Error: Text file GAMEDATA/LUMO1/STORYTXT.LM1 cannot be read (Is a directory)." app.log ||
  e2e_fail "the log does not name the text file: $(cat app.log)"
# The error screen may come in a window of its own: look for the text in whichever window shows.
shown=
for _ in $(seq 1 50); do
  win=$(xdotool search --onlyvisible --name "^Brambleby Lumo$" 2>/dev/null | head -n 1)
  if [ -n "$win" ] && xwd -silent -id "$win" >shot.xwd 2>/dev/null &&
    "$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 0 0 "Missing a text file!" >diff.txt; then
    shown=1
    break
  fi
  sleep 0.2
done
[ -n "$shown" ] || e2e_fail "no 'Missing a text file!' screen: $(cat diff.txt 2>/dev/null); log: $(cat app.log)"
e2e_key "$win" space
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt) after Missing a text file!"
echo "PASS"
