#!/bin/bash
# The DOS-style loading lines of episodes 1 and 3 in the 80x25 console, read back from the
# window. The boot is held in place without any test hook: EGAHEAD is a named pipe, so the
# program waits in its open until the test writes the real file into it; the boot then goes
# on into the graphics mode.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup

# The console at scale 1 in a window: 720x400 text picture inside 8/7-pixel borders.
ARGS=(-fullscreen=false -scalefactor=1 -output=surface -scaletype=boxed -emulatedgfx=vga)


row_is_empty() { # file row: columns 1-79 (column 0 may hold the blinking cursor)
  [ "$("$LUMO_PPM" mask "$1" 17 $((7 + 16 * $2)) 711 16 AAAAAA | tr -d '0\n')" = "" ]
}

for ep in 1 3; do
  rm -rf GAMEDATA shot.xwd
  "$LUMO_SAMPLE" --episode $ep GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"
  head="GAMEDATA/LUMO$ep/EGAHEAD.LM$ep"
  mv "$head" egahead.real
  mkfifo "$head"

  e2e_start "${ARGS[@]}" -startlumo$ep
  win=$(e2e_window)
  e2e_wait_text "$win" 0 "Loading Lumo part $ep... (version 1.31 1/23/90)"
  e2e_wait_text "$win" 1 "Joystick detected"
  e2e_wait_text "$win" 2 "VGA card detected"
  if [ $ep = 1 ]; then
    e2e_wait_text "$win" 3 "Decompressing graphics, this may take some time..."
    row_is_empty shot.xwd 4 || e2e_fail "episode 1: row 4 is not empty"
  else
    row_is_empty shot.xwd 3 || e2e_fail "episode $ep: row 3 is not empty"
  fi
  [ "$("$LUMO_PPM" size shot.xwd)" = "736 414" ] || e2e_fail "window is $("$LUMO_PPM" size shot.xwd)"

  # Let the boot go on: the console gives way to the EGA picture.
  cat egahead.real >"$head" &
  feeder=$!
  line="Loading Lumo part $ep... (version 1.31 1/23/90)"
  gone=no
  for _ in $(seq 1 50); do
    xwd -silent -id "$win" >shot.xwd 2>/dev/null || break
    if ! "$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 0 0 "$line" >/dev/null 2>&1; then gone=yes; break; fi
    sleep 0.2
  done
  [ $gone = yes ] || e2e_fail "episode $ep: the console stayed after the graphics were given"
  wait "$feeder"

  e2e_close_window "$win"
  e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
  status=$(cat status.txt)
  [ "$status" = 0 ] || e2e_fail "episode $ep: exit status $status; log: $(cat app.log)"
  rm -f egahead.real
done
echo "PASS"
