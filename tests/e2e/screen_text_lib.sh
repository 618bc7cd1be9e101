# Helpers of the end-to-end tests that read the game's text screens: screenshots of window $win
# and text cells compared with the glyphs of the episode's own font (font.ppm, exported by
# lumo-data export-graphics), at the picture's offset (ox, oy) in the window. A failure keeps
# the last screenshot as /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm.
# Source it after lib.sh.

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
  cp now.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
  e2e_fail "text cell ($1, $2) does not show '$3' (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm); log: $(cat app.log)"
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
# Looks for the main menu for up to $1 seconds and sets the picture's offset (ox, oy) from it;
# false when it is not there.
main_menu_shown() {
  local until=$((SECONDS + $1))
  while :; do
    shot menu.ppm
    for oy in $(seq 0 12); do
      for ox in $(seq 0 16); do
        shows_text menu.ppm 18 7 "New Game" && return 0
      done
    done
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.25
  done
}
# Waits (up to 10 s) for the main menu after the opening credits were skipped and sets the
# picture's offset (ox, oy) from it.
find_main_menu() {
  # The menu window spans columns 14..33, rows 6..17: "   New Game" from column 15 on row 7.
  main_menu_shown 10 && return 0
  cp menu.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
  e2e_fail "no main menu after a key in the credits (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm); log: $(cat app.log)"
}
# Skips the opening credits with Return and waits for the main menu. A key that arrives while
# the program is still loading is dropped when the credits start, so Return is pressed again
# when no menu has shown for 15 s (a look at the whole screen takes seconds on a loaded
# machine: a shorter wait would press it again while the menu appears and start a game).
open_main_menu() {
  sleep 2
  e2e_key "$win" Return
  main_menu_shown 15 && return 0
  e2e_key "$win" Return
  find_main_menu
}
