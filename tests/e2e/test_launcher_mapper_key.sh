#!/bin/bash
# A key bound to the shutdown action through the launcher's mapper screens: Settings, Input
# Mapper, Continue, page 6 of the grid, "Shutdown", "Add new binding", then the key itself. The
# mapper file holds the binding at once, and a later run of the game ends on that key alone.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
# shellcheck source=launcher_lib.sh
source "$(dirname "$LUMO_E2E_LIB")/launcher_lib.sh"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"

e2e_start -showlauncher
win=$(e2e_window)
launcher_wait_text "$win" 68 10 "Brambleby Lumo Launcher" 55FFFF
e2e_key "$win" Down
e2e_key "$win" Down
e2e_key "$win" Return
launcher_wait_text "$win" 128 10 "Settings" 55FFFF
e2e_key "$win" Down
e2e_key "$win" Down
launcher_wait_text "$win" 4 112 "Input Mapper" FFFFFF
e2e_key "$win" Return
launcher_wait_text "$win" 132 10 "Warning" 55FFFF
launcher_wait_text "$win" 4 106 "Continue" FFFFFF
e2e_key "$win" Return
launcher_wait_pixel "$win" 49 1 AAAAAA # the frame of the Esc cell: the grid's first page
for _ in 1 2 3 4 5; do e2e_key "$win" Next; done
launcher_wait_pixel "$win" 49 69 AAAAAA # the Shutdown cell
launcher_click "$win" 100 80
launcher_wait_text "$win" 48 10 "Emulated event hand_shutdown" 55FFFF
launcher_wait_text "$win" 4 180 "Binding: Key f9 (KS 290)" 00AAAA
[ ! -e brambleby-lumo-mapper-sdl1_2.map ] || e2e_fail "a mapper file exists before any change"
e2e_key "$win" Return
launcher_wait_text "$win" 72 10 "Waiting for user input" 55FFFF
e2e_key "$win" k
launcher_wait_text "$win" 4 180 "Binding: Key k (KS 107)" 00AAAA
for _ in $(seq 1 50); do [ -s brambleby-lumo-mapper-sdl1_2.map ] && break; sleep 0.1; done
grep -qx 'hand_shutdown "key 107" "key 290 mod1"' brambleby-lumo-mapper-sdl1_2.map ||
  e2e_fail "mapper file: $(grep hand_shutdown brambleby-lumo-mapper-sdl1_2.map 2>&1)"

# Back to the grid, Settings, the main menu; closing the window ends the launcher with status 0.
e2e_key "$win" Escape
launcher_wait_pixel "$win" 49 69 AA0000 # Shutdown still selected: its frame in colour 4
e2e_key "$win" Escape
launcher_wait_text "$win" 128 10 "Settings" 55FFFF
e2e_close_window "$win"
e2e_wait_exit 10 >status.txt # in this shell: a subshell cannot wait for the program
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after closing the launcher; log: $(cat app.log)"

# The game: K alone ends it. (The launcher's window must be gone, so that the game's is found.)
for _ in $(seq 1 100); do xwininfo -id "$win" >/dev/null 2>&1 || break; sleep 0.1; done
e2e_start -startlumo1 -fullscreen=false
win=$(e2e_window)
e2e_wait_resize "$win" # the game's video mode replaced the start-up console
kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the game ended early; log: $(cat app.log)"
e2e_key "$win" k
e2e_wait_exit 10 >status.txt
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after K in the game; log: $(cat app.log)"
echo "PASS"
