#!/bin/bash
# The real program's sound, captured through SDL's disk audio driver: once a level has started,
# the stream holds, after its leading silence, one of the episode's sounds sample for sample as
# lumo-data renders it at the same rate (the hero lands on the floor at the level's start).
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-sounds GAMEDATA/LUMO1 48000 wav >export.log 2>&1 || e2e_fail "export failed: $(cat export.log)"
ls wav/*.wav >/dev/null 2>&1 || e2e_fail "no sounds exported"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 art >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
pngtopnm art/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"

# sdl12-compat's disk driver writes the mono stream as stereo frames of two equal samples.
channels=1
e2e_sdl_is_compat && channels=2
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$PWD/audio.raw" SDL_DISKAUDIODELAY=21
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -audiorate=48000
win=$(e2e_window)
E2E_ACTUAL=sound_real_binary
# shellcheck source=screen_text_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/screen_text_lib.sh"
# The default output is OpenGL at scale 2: the window's picture is cut out of the root window
# and sampled back to the picture at scale 1 (336 x 206 with the border).
shot() {
  { e2e_root_screenshot "$win" window.ppm || { win=$(e2e_window); e2e_root_screenshot "$win" window.ppm; }; } &&
    "$LUMO_PPM" sample window.ppm 336 206 "$1" || e2e_fail "screenshot failed"
}
open_main_menu
menu_enter # New Game: the lives window plays its sound
# Wait (up to 20 s, the machine may be slow) until the capture holds a whole sound.
until=$((SECONDS + 20))
while :; do
  "$LUMO_AUDIO_MATCH" -c $channels audio.raw wav/*.wav >match.txt 2>match.err && break
  [ "$SECONDS" -lt "$until" ] || break
  sleep 0.2
done
e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt); log: $(cat app.log)"
[ -s audio.raw ] || e2e_fail "nothing was captured"
"$LUMO_AUDIO_MATCH" -c $channels audio.raw wav/*.wav >match.txt 2>match.err ||
  e2e_fail "the captured sound matches no rendered sound: $(cat match.err)"
echo "matched: $(cat match.txt)"
echo "PASS"
