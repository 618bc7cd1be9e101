# Helpers of the launcher's end-to-end tests, sourced after lib.sh. The launcher opens its
# 320x240 picture at scale 2 in a 640x480 window, so picture pixel (x, y) covers the window's
# pixels (2x, 2y) to (2x + 1, 2y + 1).

# The EGA 8x14 ROM font of the launcher's menus (14 bytes per glyph, leftmost pixel in bit 7).
LAUNCHER_FONT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../data/fonts" && pwd)/ega-8x14.bin"

# Prints the mask that text $1 makes in the font at scale 2: 28 lines of 16 digits per
# character, 1 where a glyph pixel is set (the form of ppm_tool's mask).
launcher_text_mask() {
  local text=$1 i row b code line byte
  local -a glyph
  local -a rows=()
  for ((i = 0; i < ${#text}; i++)); do
    code=$(printf '%d' "'${text:i:1}")
    rows[i]=$(od -An -tu1 -v -j $((code * 14)) -N 14 "$LAUNCHER_FONT" | tr -s ' \n' ' ')
  done
  for ((row = 0; row < 14; row++)); do
    line=""
    for ((i = 0; i < ${#text}; i++)); do
      read -r -a glyph <<<"${rows[i]}"
      byte=${glyph[row]}
      for ((b = 7; b >= 0; b--)); do
        if (((byte >> b) & 1)); then line+="11"; else line+="00"; fi
      done
    done
    printf '%s\n%s\n' "$line" "$line"
  done
}

# Waits (up to 10 s) until window $1 shows text $4 in colour $5 (RRGGBB) from picture pixel
# ($2, $3): exactly the glyphs' pixels have that colour. Leaves the last dump in shot.xwd.
launcher_wait_text() {
  local win=$1 x=$2 y=$3 text=$4 colour=$5 _
  launcher_text_mask "$text" >want.mask
  for _ in $(seq 1 50); do
    xwd -silent -id "$win" >shot.xwd || e2e_fail "screenshot failed"
    "$LUMO_PPM" mask shot.xwd $((2 * x)) $((2 * y)) $((16 * ${#text})) 28 "$colour" >got.mask 2>/dev/null &&
      cmp -s want.mask got.mask && return 0
    sleep 0.2
  done
  e2e_fail "the launcher does not show '$text' at ($x, $y) in $colour; log: $(cat app.log 2>/dev/null)"
}

# Clicks the left button on picture pixel ($2, $3) of window $1.
launcher_click() {
  xdotool mousemove --window "$1" $((2 * $2 + 1)) $((2 * $3 + 1)) click 1
}

# Waits (up to 10 s) until the launcher's pixel ($2, $3) of window $1 has colour $4 (RRGGBB).
launcher_wait_pixel() {
  local _
  for _ in $(seq 1 50); do
    xwd -silent -id "$1" >shot.xwd || e2e_fail "screenshot failed"
    [ "$("$LUMO_PPM" pixel shot.xwd $((2 * $2)) $((2 * $3)))" = "$4" ] && return 0
    sleep 0.2
  done
  e2e_fail "pixel ($2, $3) is $("$LUMO_PPM" pixel shot.xwd $((2 * $2)) $((2 * $3))), not $4"
}
