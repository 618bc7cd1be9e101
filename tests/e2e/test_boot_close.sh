#!/bin/bash
# Closing the window while the episode boots ends the program with status 0 and writes
# brambleby-lumo.cfg with all twenty keys in their order, command-line values included. The
# boot is held in its graphics loading (EGAHEAD is a named pipe) while the close request is
# sent; the event pump of the loading's next idle step acts on it.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup

"$LUMO_SAMPLE" --episode 1 GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"
mv GAMEDATA/LUMO1/EGAHEAD.LM1 egahead.real
mkfifo GAMEDATA/LUMO1/EGAHEAD.LM1

e2e_start -fullscreen=false -scalefactor=1 -output=surface -scaletype=boxed -audiorate=22050
win=$(e2e_window)
for _ in $(seq 1 50); do
  xwd -silent -id "$win" >shot.xwd || e2e_fail "screenshot failed"
  "$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 3 0 "Decompressing graphics, this may take some time..." >diff.txt && break
  sleep 0.2
done
"$LUMO_PPM" text shot.xwd "$E2E_FONT" 8 7 3 0 "Decompressing graphics, this may take some time..." >diff.txt ||
  e2e_fail "the boot did not reach its graphics: $(cat diff.txt)"
[ ! -e brambleby-lumo.cfg ] || e2e_fail "a settings file exists before the close"
# The program has reached its graphics when its open of EGAHEAD waits for a writer (the
# kernel's wait channel says so, where it tells one).
for _ in $(seq 1 100); do
  wchan=$(cat "/proc/$E2E_APP_PID/wchan" 2>/dev/null)
  [ "$wchan" = wait_for_partner ] || [ "$wchan" = 0 ] && break
  sleep 0.1
done
[ "$wchan" = wait_for_partner ] || [ "$wchan" = 0 ] || e2e_fail "the program is not opening EGAHEAD ($wchan)"

e2e_close_window "$win"
sleep 0.5 # the close request reaches the program's queue while its open waits
cat egahead.real >GAMEDATA/LUMO1/EGAHEAD.LM1 &
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after the close; log: $(cat app.log)"

cat >expected.cfg <<'CFG'
fullscreen=false
fullres=0x0
windowres=0x0
output=surface
glversion=2.0
vsync=true
bilinear=true
scaletype=boxed
scalefactor=1
offscreen=true
gpupalcycling=true
forcecutfullscreen=false
emulatedgfx=vga
autolock=true
alwayshidecursor=false
audiorate=22050
disablesndsystem=false
compat_initialemuinput=keyboard
compat_demomode=false
vanillaargument_k=false
CFG
diff expected.cfg brambleby-lumo.cfg >cfg.diff || e2e_fail "settings file differs: $(cat cfg.diff)"
echo "PASS"
