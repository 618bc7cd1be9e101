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
  [ -f "glyph$1.ppm" ] || "$LUMO_PPM" glyphs font.ppm "glyph$1.ppm" "$1" || e2e_fail "cannot cut glyph $1 out of font.ppm"
}
# Sets text_pic to a picture of text $1 in the font, highlighted when $2 is 128 (made once).
declare -A text_pics=()
text_picture() {
  local key="${2:-0}:$1" i codes=()
  text_pic=${text_pics[$key]:-}
  [ -n "$text_pic" ] && return 0
  for ((i = 0; i < ${#1}; i++)); do codes+=($(($(printf '%d' "'${1:i:1}") + ${2:-0}))); done
  text_pic="text${#text_pics[@]}.ppm"
  "$LUMO_PPM" glyphs font.ppm "$text_pic" "${codes[@]}" || e2e_fail "cannot compose the text '$1'"
  text_pics[$key]=$text_pic
}
# True when screenshot $1 shows text $4 from text cell ($2, $3) of the view at offset (ox, oy);
# $5 = 128 for the highlighted half. Text columns count from the page's left edge, four cells
# left of the view.
shows_text() {
  local x=$((ox + ($2 - 4) * 8)) y=$((oy + $3 * 8))
  text_picture "$4" "${5:-0}"
  "$LUMO_PPM" find "$1" "$text_pic" "$x" "$y" "$x" "$y" >/dev/null
}
# Waits (up to 10 s) for the text; fails with the last screenshot kept.
wait_text() {
  local until=$((SECONDS + 10))
  while :; do
    shot now.ppm
    shows_text now.ppm "$@" && return 0
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.05
  done
  cp now.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
  e2e_fail "text cell ($1, $2) does not show '$3' (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm); log: $(cat app.log)"
}
hold_key() { # holds key $1 for a moment, so that the game sees it held
  xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool keydown --window "$win" "$1"
  sleep 0.25
  xdotool keyup --window "$win" "$1"
}
press() { # the same, then a pause for the game to act on it
  hold_key "$1"
  sleep 0.4
}
row_strip() { # text row $2 of the viewer (columns 5..42) of screenshot $1 into $3
  pamcut -left $((ox + (5 - 4) * 8)) -top $((oy + $2 * 8)) -width $((38 * 8)) -height 8 "$1" >"$3"
}
# True when screenshot $1 shows the main menu ready for keys, and sets the picture's offset
# (ox, oy) from it: "New Game" from column 18 of row 7 with the view anywhere within the border,
# and the cursor (glyphs 9 to 11, drawn once the menu has cleared the keys) in column 16.
menu_ready_in() {
  local at
  text_picture "New Game"
  at=$("$LUMO_PPM" find "$1" "$text_pic" $(((18 - 4) * 8)) $((7 * 8)) $((16 + (18 - 4) * 8)) $((12 + 7 * 8))) ||
    return 1
  read -r ox oy <<<"$at"
  ox=$((ox - (18 - 4) * 8)) oy=$((oy - 7 * 8))
  local g x=$((ox + (16 - 4) * 8)) y=$((oy + 7 * 8))
  for g in 9 10 11; do
    glyph $g
    "$LUMO_PPM" find "$1" "glyph$g.ppm" "$x" "$y" "$x" "$y" >/dev/null && return 0
  done
  return 1
}
# The cursor glyph (9 to 11) that screenshot $1 shows in the menu's column 16 of row $2, or
# nothing.
menu_cursor_in() {
  local g x=$((ox + (16 - 4) * 8)) y=$((oy + $2 * 8))
  for g in 9 10 11; do
    glyph $g
    "$LUMO_PPM" find "$1" "glyph$g.ppm" "$x" "$y" "$x" "$y" >/dev/null && { echo $g; return 0; }
  done
}
# Presses Down $1 times in the main menu, each time once the menu takes keys again: the cursor
# on its next row has turned (the menu clears the keys after each move, then turns it).
menu_down() {
  local i row=$((7 + ${menu_row:-0})) first now until
  for ((i = 0; i < $1; i++)); do
    hold_key Down
    row=$((row + 1))
    first="" until=$((SECONDS + 10))
    while :; do
      shot menu.ppm
      now=$(menu_cursor_in menu.ppm "$row")
      [ -n "$first" ] && [ -n "$now" ] && [ "$now" != "$first" ] && break
      [ -n "$first" ] || first=$now
      [ "$SECONDS" -lt "$until" ] || { cp menu.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
        e2e_fail "the menu's cursor did not move to row $row (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm)"; }
      sleep 0.05
    done
  done
  menu_row=$((row - 7))
}
# Chooses the main menu's item under the cursor with Return. The menu turns its cursor about
# five times a second while it waits; when it has turned it twice after a Return, the menu is
# still waiting and did not get the key, so Return is pressed again (at most three times). A
# cursor that stands for 0.7 s, or has gone, means the menu took the key.
menu_enter() {
  local row=$((7 + ${menu_row:-0})) tries last now turns since
  for tries in 1 2 3; do
    e2e_key "$win" Return
    e2e_ms
    last="" turns=0 since=$E2E_MS
    while :; do
      shot menu.ppm
      now=$(menu_cursor_in menu.ppm "$row")
      [ -n "$now" ] || return 0
      e2e_ms
      if [ -n "$last" ] && [ "$now" != "$last" ]; then
        turns=$((turns + 1)) since=$E2E_MS
        [ "$turns" -ge 2 ] && break
      fi
      [ $((E2E_MS - since)) -lt 700 ] || return 0
      last=$now
      sleep 0.05
    done
  done
  cp menu.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
  e2e_fail "the menu ignored Return three times (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm)"
}
# Looks for the main menu for up to $1 seconds and sets the picture's offset (ox, oy) from it;
# false when it is not there. Keeps the last screenshot in menu.ppm.
main_menu_shown() {
  local until=$((SECONDS + $1))
  while :; do
    shot menu.ppm
    menu_ready_in menu.ppm && { menu_row=0; return 0; }
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.05
  done
}
# Opens the main menu from the opening credits or the title and sets the picture's offset (ox,
# oy) from it. Any key leaves the credits or the title for the menu, but one that arrives while
# the program is still loading, or while a screen clears the keys, is dropped; so X, which the
# menu neither selects nor acts on, is pressed again every tenth of a second while no menu
# shows (the menu is seen as soon as the program takes a key).
open_main_menu() {
  local until=$((SECONDS + 30)) next=0
  while :; do
    e2e_ms
    if [ "$E2E_MS" -ge "$next" ]; then
      win=$(e2e_window)
      e2e_key "$win" x 2>/dev/null
      next=$((E2E_MS + 100))
    fi
    shot menu.ppm
    menu_ready_in menu.ppm && { menu_row=0; return 0; }
    [ "$SECONDS" -lt "$until" ] || break
    sleep 0.05
  done
  cp menu.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
  e2e_fail "no main menu after X in the credits or on the title (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm); log: $(cat app.log)"
}
# Waits (up to 10 s) for the main menu and sets the picture's offset (ox, oy) from it.
find_main_menu() {
  main_menu_shown 10 && return 0
  cp menu.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
  e2e_fail "no main menu (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm); log: $(cat app.log)"
}
# Waits after New Game until the world map takes keys: its lives window ("   Lumos Left" from
# column 16 of row 10) shows while the map ignores keys and goes when the map starts.
wait_map() {
  local until=$((SECONDS + 10))
  while :; do
    shot now.ppm
    shows_text now.ppm 19 10 "Lumos Left" && break
    [ "$SECONDS" -lt "$until" ] ||
      { cp now.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
        e2e_fail "no lives window after New Game (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm); log: $(cat app.log)"; }
    sleep 0.05
  done
  until=$((SECONDS + 10))
  while shot now.ppm && shows_text now.ppm 19 10 "Lumos Left"; do
    [ "$SECONDS" -lt "$until" ] ||
      { cp now.ppm /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm
        e2e_fail "the lives window stays on the map (actual in /tmp/${E2E_ACTUAL:-screen_text}_actual.ppm)"; }
    sleep 0.05
  done
}
# From the title: the main menu, New Game, and on the world map the walk into level 1 (lib.sh's
# e2e_walk_into_level_1, with jump key $1).
play_level_1() {
  open_main_menu
  menu_enter # New Game
  wait_map
  e2e_walk_into_level_1 "$win" "${1:-Control_L}"
}
# Waits (up to $2 seconds, default 15) until a screenshot (into $3, default now.ppm) shows the
# picture $1 at a border offset of the view (x 0..16, y 0..12) and prints that offset "x y".
wait_view() {
  local until=$((SECONDS + ${2:-15})) at
  while :; do
    shot "${3:-now.ppm}"
    at=$("$LUMO_PPM" find "${3:-now.ppm}" "$1" 0 0 16 12) && { echo "$at"; return 0; }
    [ "$SECONDS" -lt "$until" ] || return 1
    sleep 0.05
  done
}
