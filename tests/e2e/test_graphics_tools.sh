#!/bin/bash
# lumo-data export-graphics and show-picture on files the project makes itself: the sample
# episode 2 graphics (plain planes) as PNG pictures, a damaged latch file refused with its name,
# and a hand-made picture file shown in the standard colours. No display is needed.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
E2E_DIR=$(mktemp -d)
cd "$E2E_DIR" || exit 1
trap 'rm -rf "$E2E_DIR"' EXIT
command -v pngtopnm >/dev/null || e2e_skip "netpbm not installed"

"$LUMO_SAMPLE" --episode 2 --plain-graphics GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"
"$LUMO_DATA" export-graphics GAMEDATA/LUMO2 out >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
grep -q "LM2: 256 glyphs, 689 tiles, 20 bitmaps, 240 sprites" export.log || e2e_fail "export-graphics said: $(cat export.log)"

# The sheets: 16 x 16 glyphs and 32 tiles a row, one-pixel gaps.
size_of() { pngtopnm "$1" 2>/dev/null | head -c 20 | sed -n 2p; }
[ "$(size_of out/font.png)" = "145 145" ] || e2e_fail "font sheet is $(size_of out/font.png)"
[ "$(size_of out/tiles.png)" = "545 375" ] || e2e_fail "tile sheet is $(size_of out/tiles.png)"
[ "$(size_of out/bitmap_14.png)" = "144 40" ] || e2e_fail "bitmap 14 is $(size_of out/bitmap_14.png)"
n_sprites=$(find out -name 'sprite_???.png' | wc -l)
n_masks=$(find out -name 'sprite_???_mask.png' | wc -l)
[ "$n_sprites" = 240 ] && [ "$n_masks" = 240 ] || e2e_fail "$n_sprites sprites and $n_masks masks"
# The hero (sprite 0) is 16 x 24; its mask is white where the background shows, black elsewhere.
[ "$(size_of out/sprite_000_mask.png)" = "16 24" ] || e2e_fail "sprite 0 is $(size_of out/sprite_000_mask.png)"
colours=$(pngtopnm out/sprite_000_mask.png | ppmhist -noheader 2>/dev/null | awk '{print $1 $2 $3}' | sort | tr '\n' ' ')
[ "$colours" = "000 255255255 " ] || e2e_fail "sprite 0's mask has colours: $colours"

# A damaged latch file is refused, naming the file.
head -c 1000 GAMEDATA/LUMO2/EGALATCH.LM2 >short && mv short GAMEDATA/LUMO2/EGALATCH.LM2
if "$LUMO_DATA" export-graphics GAMEDATA/LUMO2 out2 >damaged.log 2>&1; then e2e_fail "a short EGALATCH was accepted"; fi
grep -q "EGALATCH.LM2 is damaged: it is shorter than EGAHEAD says (1000 of" damaged.log ||
  e2e_fail "damaged latch: $(cat damaged.log)"

# show-picture: plane 0 all set (80 runs of 100 x 0xFF) is colour 1 everywhere.
{ printf '\x40\x1f\x00\x00'; for _ in $(seq 1 80); do printf '\x61\xff'; done; } >GAMEDATA/LUMO2/BLUE.LM2
"$LUMO_DATA" show-picture GAMEDATA/LUMO2 BLUE.LM2 blue.png >show.log 2>&1 || e2e_fail "show-picture: $(cat show.log)"
grep -q "8000 bytes expanded" show.log || e2e_fail "show-picture said: $(cat show.log)"
pngtopnm blue.png >blue.ppm && ppmmake rgb:00/00/aa 320 200 >want.ppm
cmp -s blue.ppm want.ppm || e2e_fail "the picture is not plain colour 1"
if "$LUMO_DATA" show-picture GAMEDATA/LUMO2 NOSUCH.LM2 x.png >missing.log 2>&1; then e2e_fail "a missing picture was shown"; fi
echo "PASS"
