#!/bin/bash
# The loading picture of episodes 1 and 3, read back from the window: while the sprites load the
# screen shows bitmap 14 (bitmap 10 in episode 3) at column 15, pixel row 76 of an otherwise black
# picture, inside a border of colour 3. The boot is held there without any test hook: EGASPRIT is
# a named pipe, so the program waits in its open until the test writes the real file into it.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup

# Scale 1 without stretching: the window holds the 320x200 picture 1:1 inside its border.
ARGS=(-fullscreen=false -scaletype=boxed -scalefactor=1 -output=surface)
CYAN=00AAAA # colour 3

for ep in 1 3; do
  rm -rf GAMEDATA out shot.xwd
  "$LUMO_SAMPLE" --episode $ep GAMEDATA >sample.log 2>&1 || e2e_fail "lumo-make-sample: $(cat sample.log)"
  dir=GAMEDATA/LUMO$ep
  bitmap=14
  [ $ep = 3 ] && bitmap=10

  # The expected picture, composed from the decoded bitmap: black 320x200 with it at (120, 76).
  "$LUMO_DATA" export-graphics "$dir" out >export.log 2>&1 || e2e_fail "export-graphics: $(cat export.log)"
  pngtopnm "out/bitmap_$bitmap.png" >bitmap.ppm 2>/dev/null || e2e_fail "cannot convert bitmap_$bitmap.png"
  ppmmake black 320 200 | pnmpaste bitmap.ppm 120 76 >want.ppm || e2e_fail "cannot compose the expected picture"

  sprites="$dir/EGASPRIT.LM$ep"
  mv "$sprites" egasprit.real
  mkfifo "$sprites"
  e2e_start "${ARGS[@]}" -startlumo$ep
  win=$(e2e_window)

  # Wait for the graphics mode with the picture, found at some border offset, and its border:
  # the border colour may reach the window a frame after the picture.
  offset="" border_ok=""
  for _ in $(seq 1 50); do
    offset=""
    xwd -silent -id "$win" >shot.xwd 2>/dev/null && "$LUMO_PPM" convert shot.xwd shot.ppm 2>/dev/null &&
      read -r w h <<<"$("$LUMO_PPM" size shot.ppm)"
    for by in $(seq 0 16); do
      for bx in $(seq 0 16); do
        pamcut -left "$bx" -top "$by" -width 320 -height 200 shot.ppm >got.ppm 2>/dev/null || continue
        if cmp -s got.ppm want.ppm; then offset="$bx $by"; break 2; fi
      done
    done
    if [ -n "$offset" ]; then
      # Everything around the picture is border, in colour 3.
      border=$("$LUMO_PPM" count shot.ppm $CYAN)
      inside=$("$LUMO_PPM" count want.ppm $CYAN)
      [ "$((border - inside))" = "$((w * h - 64000))" ] && { border_ok=1; break; }
    fi
    sleep 0.2
  done
  [ -n "$offset" ] || { cp shot.ppm "/tmp/graphics_loading_ep${ep}_actual.ppm" 2>/dev/null
    e2e_fail "episode $ep: no window picture matches bitmap $bitmap at (120, 76) on black" \
      "(actual in /tmp/graphics_loading_ep${ep}_actual.ppm); log: $(cat app.log)"; }
  read -r ox oy <<<"$offset"
  [ "$ox" -gt 0 ] && [ "$oy" -gt 0 ] || e2e_fail "episode $ep: the picture has no border around it ($offset)"
  [ -n "$border_ok" ] || { cp shot.ppm "/tmp/graphics_loading_ep${ep}_actual.ppm" 2>/dev/null
    e2e_fail "episode $ep: $((border - inside)) border pixels of colour 3, want $((w * h - 64000))" \
      "(${w}x$h window; actual in /tmp/graphics_loading_ep${ep}_actual.ppm)"; }

  # Let the boot go on, then close the window.
  cat egasprit.real >"$sprites" &
  feeder=$!
  wait "$feeder"
  e2e_close_window "$win"
  e2e_wait_exit 10 >status.txt
  status=$(cat status.txt)
  [ "$status" = 0 ] || e2e_fail "episode $ep: exit status $status; log: $(cat app.log)"
  rm -f egasprit.real
done
echo "PASS"
