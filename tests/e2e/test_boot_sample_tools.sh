#!/bin/bash
# The tools that prepare a boot: lumo-make-sample writes the three episodes and never writes
# over a copy of the game; lumo-data unpack-exe gives the same load module for the packed and
# the unpacked executable and refuses anything that is not a v1.31 episode executable.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

"$LUMO_SAMPLE" GAMEDATA >out.txt 2>err.txt || fail "lumo-make-sample failed: $(cat err.txt)"
for e in 1 2 3; do
  grep -q "Wrote sample episode $e into GAMEDATA/LUMO$e/" out.txt || fail "no line for episode $e: $(cat out.txt)"
  for f in LUMO$e.EXE EGAHEAD.LM$e EGALATCH.LM$e EGASPRIT.LM$e; do
    [ -s "GAMEDATA/LUMO$e/$f" ] || fail "GAMEDATA/LUMO$e/$f missing"
  done
done
[ "$(stat -c %s GAMEDATA/LUMO1/LUMO1.EXE)" = 51190 ] || fail "LUMO1.EXE is not 51190 bytes"
[ "$(stat -c %s GAMEDATA/LUMO2/LUMO2.EXE)" = 58335 ] || fail "LUMO2.EXE is not 58335 bytes"
[ "$(stat -c %s GAMEDATA/LUMO3/LUMO3.EXE)" = 61599 ] || fail "LUMO3.EXE is not 61599 bytes"

# A second run finds the game files and writes nothing.
sum_before=$(cat GAMEDATA/*/* | md5sum)
if "$LUMO_SAMPLE" GAMEDATA >out2.txt 2>err2.txt; then fail "a second run succeeded"; fi
grep -q "already holds game files" err2.txt || fail "no clear message: $(cat err2.txt)"
[ "$(cat GAMEDATA/*/* | md5sum)" = "$sum_before" ] || fail "the second run changed files"

"$LUMO_SAMPLE" --episode 2 --unpacked --plain-graphics other >/dev/null 2>err.txt || fail "episode 2 unpacked: $(cat err.txt)"
[ "$(ls other)" = LUMO2 ] || fail "--episode 2 wrote $(ls other)"
[ "$(stat -c %s other/LUMO2/LUMO2.EXE)" = 118672 ] || fail "unpacked LUMO2.EXE is not 118672 bytes"
"$LUMO_SAMPLE" --episode 1 --loader 0.90 old >/dev/null 2>err.txt || fail "loader 0.90: $(cat err.txt)"
for bad in "--episode 4 x" "--loader 0.92 x" "--frobnicate x" ""; do
  # shellcheck disable=SC2086
  if "$LUMO_SAMPLE" $bad >/dev/null 2>&1; then fail "lumo-make-sample $bad succeeded"; fi
done

# unpack-exe: packed (both loaders) and unpacked give the same load module.
"$LUMO_DATA" unpack-exe GAMEDATA/LUMO2/LUMO2.EXE packed.bin >out.txt 2>err.txt || fail "unpack packed: $(cat err.txt)"
grep -q "LZEXE 0.91" out.txt || fail "no loader version reported: $(cat out.txt)"
"$LUMO_DATA" unpack-exe other/LUMO2/LUMO2.EXE unpacked.bin >/dev/null 2>err.txt || fail "unpack unpacked: $(cat err.txt)"
cmp -s packed.bin unpacked.bin || fail "packed and unpacked load modules differ"
[ "$(stat -c %s packed.bin)" = $((118672 - 512)) ] || fail "load module of $(stat -c %s packed.bin) bytes"
"$LUMO_DATA" unpack-exe old/LUMO1/LUMO1.EXE old.bin >out.txt 2>err.txt || fail "unpack 0.90: $(cat err.txt)"
grep -q "LZEXE 0.90" out.txt || fail "0.90 not reported: $(cat out.txt)"

head -c 50000 GAMEDATA/LUMO1/LUMO1.EXE >short.exe
cp GAMEDATA/LUMO3/LUMO3.EXE damaged.exe
printf '\x00\x00' | dd of=damaged.exe bs=1 seek=24 conv=notrunc 2>/dev/null # relocation offset 0
for f in short.exe damaged.exe nosuch.exe; do
  if "$LUMO_DATA" unpack-exe "$f" x.bin >/dev/null 2>err.txt; then fail "unpack-exe $f succeeded"; fi
  grep -q "lumo-data: " err.txt || fail "no message for $f"
  [ ! -e x.bin ] || fail "unpack-exe $f wrote an output file"
done
grep -q "not a v1.31 episode executable" <("$LUMO_DATA" unpack-exe short.exe x.bin 2>&1) || fail "short.exe message"
grep -q "cannot be unpacked" <("$LUMO_DATA" unpack-exe damaged.exe x.bin 2>&1) || fail "damaged.exe message"
echo "PASS"
