#!/bin/bash
# The high scores with real keys: a first run creates SCORES.LM1 with the default table, the
# main menu's High Scores item shows it in the episode's style (names from column 9, scores
# ending at column 28, one entry every second row from row 8, in the highlighted font), and
# F3 then redefines the jump key to J, and closing the window writes the control-panel file
# with it, which the next run keeps.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
"$LUMO_SAMPLE" --episode 1 GAMEDATA >gen.log 2>&1 || e2e_fail "sample episode generator failed: $(cat gen.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO1 gfx >export.log 2>&1 || e2e_fail "export failed: $(cat export.log)"
pngtopnm gfx/font.png >font.ppm 2>/dev/null || e2e_fail "cannot convert the font"
"$LUMO_DATA" render-level --plain GAMEDATA/LUMO1 1 map.png >/dev/null 2>render.log ||
  e2e_fail "render-level failed: $(cat render.log)"
pngtopnm map.png >map.ppm 2>/dev/null || e2e_fail "cannot convert map.png"

e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)

shot() {
  xwd -silent -id "$win" >shot.xwd 2>/dev/null || e2e_fail "screenshot failed"
  "$LUMO_PPM" convert shot.xwd "$1" || e2e_fail "cannot read the screenshot"
}

# The 8x8 picture of glyph $1 (the exported font: 16 x 16 glyphs with a 1-pixel grid).
glyph() {
  [ -f "glyph$1.ppm" ] ||
    pamcut -left $((1 + ($1 % 16) * 9)) -top $((1 + ($1 / 16) * 9)) -width 8 -height 8 font.ppm >"glyph$1.ppm"
}
# True when screenshot $1 shows text $4 from text cell ($2, $3) of the view at offset (ox, oy);
# $5 = 128 for the highlighted half. Text columns count from the page's left edge, four cells
# left of the view.
shows_text() {
  local i ch code
  for ((i = 0; i < ${#4}; i++)); do
    ch=${4:i:1}
    code=$(( $(printf '%d' "'$ch") + ${5:-0} ))
    glyph $code
    pamcut -left $((ox + ($2 - 4 + i) * 8)) -top $((oy + $3 * 8)) -width 8 -height 8 "$1" >cell.ppm 2>/dev/null || return 1
    cmp -s cell.ppm "glyph$code.ppm" || return 1
  done
}
# Waits (up to 10 s) for the text; fails with the last screenshot kept.
wait_text() {
  local _
  for _ in $(seq 1 40); do
    shot now.ppm
    shows_text now.ppm "$@" && return 0
    sleep 0.25
  done
  cp now.ppm /tmp/high_scores_actual.ppm
  e2e_fail "text cell ($1, $2) does not show '$3' (actual in /tmp/high_scores_actual.ppm); log: $(cat app.log)"
}
press() { # holds key $1 for a moment, so that the game sees it held
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool keydown --window "$win" "$1"
  sleep 0.25
  xdotool keyup --window "$win" "$1"
  sleep 0.4
}
row_strip() { # text row $2 of the viewer (columns 5..42) of screenshot $1 into $3
  pamcut -left $((ox + (5 - 4) * 8)) -top $((oy + $2 * 8)) -width $((38 * 8)) -height 8 "$1" >"$3"
}

# The credits are running (the logo rises from the second second on): a key skips to the menu.
sleep 2
e2e_key "$win" Return
# The menu window spans columns 14..33, rows 6..17: "   New Game" from column 15 on row 7.
offset=""
for _ in $(seq 1 40); do
  shot menu.ppm
  for oy in $(seq 0 12); do
    for ox in $(seq 0 16); do
      if shows_text menu.ppm 18 7 "New Game"; then offset="$ox $oy"; break 3; fi
    done
  done
  sleep 0.25
done
[ -n "$offset" ] || { cp menu.ppm /tmp/high_scores_actual.ppm
  e2e_fail "no main menu after a key in the credits (actual in /tmp/high_scores_actual.ppm); log: $(cat app.log)"; }
read -r ox oy <<<"$offset"

[ "$(stat -c %s SCORES.LM1 2>/dev/null)" = 203 ] || e2e_fail "no 203-byte SCORES.LM1 after the start"

# Down four times and Enter: the high-score screen.
for _ in 1 2 3 4; do press Down; done
e2e_key "$win" Return
wait_text 9 8 "Fobby" 128
wait_text 9 16 "Snurlile" 128
wait_text 9 12 "Zzapp!" 128
wait_text 9 20 "Fobby" 128
wait_text 26 8 "100" 128
wait_text 26 20 "100" 128

# F3, then 8 and J: J becomes button 1 (the jump); a letter leaves the keyboard setup.
e2e_key "$win" F3
sleep 1
press 8
press j
press a
sleep 0.5

e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "exit status $(cat status.txt); log: $(cat app.log)"
[ "$(stat -c %s CTLPANEL.LM1 2>/dev/null)" = 44 ] || e2e_fail "no 44-byte CTLPANEL.LM1 after the end"
# The defaults (sound on, keyboard for player 1, the arrows and the six-key block, Alt), but J
# for button 1.
[ "$(od -An -tx1 -N4 CTLPANEL.LM1 | tr -d ' ')" = 01000000 ] || e2e_fail "unexpected control panel start"
[ "$(od -An -tx1 -j34 CTLPANEL.LM1 | tr -d ' \n')" = 48494d51504f4b472438 ] || e2e_fail "unexpected keys"

# The next run reads the file and writes the same setup back at its end.
e2e_start -startlumo1 -fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface
win=$(e2e_window)
sleep 2
e2e_close_window "$win"
e2e_wait_exit 10 >status.txt
[ "$(cat status.txt)" = 0 ] || e2e_fail "second run: exit status $(cat status.txt); log: $(cat app.log)"
[ "$(od -An -tx1 -j42 -N1 CTLPANEL.LM1 | tr -d ' \n')" = 24 ] || e2e_fail "the next run lost the J key"
echo "PASS (picture at $ox,$oy)"
