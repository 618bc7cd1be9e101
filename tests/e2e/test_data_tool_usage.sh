#!/bin/bash
# The tools as a new user first tries them: --help prints the usage and succeeds, the usage
# names every command with its options, and errors say why.
set -u
fail() { echo "FAIL: $*" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1

for h in --help -h; do
  "$LUMO_DATA" $h >out.txt 2>err.txt || fail "lumo-data $h exits with $?"
  [ -s err.txt ] && fail "lumo-data $h wrote to standard error: $(cat err.txt)"
  for line in "unpack-exe <LUMOn.EXE> <output file>" "export-graphics <episode dir> <output dir>" \
    "show-picture <episode dir> <picture file> <output.png>" "export-sounds <episode dir> <rate> <output dir>" \
    "render-level [--plain] [--phase N] <episode dir> <level number> <output.png>"; do
    grep -qF "  $line" out.txt || fail "lumo-data $h does not list '$line': $(cat out.txt)"
  done
  "$LUMO_SAMPLE" $h >out.txt 2>err.txt || fail "lumo-make-sample $h exits with $?"
  grep -q "^usage: lumo-make-sample \[--unpacked\] \[--plain-graphics\] \[--loader 0.90|0.91\] \[--episode N\]" out.txt ||
    fail "lumo-make-sample $h printed: $(cat out.txt)"
done
# Without a command, or with a wrong one, the usage goes to standard error with status 2.
"$LUMO_DATA" >out.txt 2>err.txt
[ $? = 2 ] && grep -q "render-level \[--plain\]" err.txt || fail "lumo-data without a command: $(cat err.txt)"

# unpack-exe names the system's reason.
"$LUMO_DATA" unpack-exe nosuch.exe x.bin >out.txt 2>err.txt && fail "unpack-exe of a missing file succeeded"
grep -qF "lumo-data: cannot read nosuch.exe: No such file or directory" err.txt || fail "missing file: $(cat err.txt)"
mkdir folder.exe
"$LUMO_DATA" unpack-exe folder.exe x.bin >out.txt 2>err.txt && fail "unpack-exe of a folder succeeded"
grep -qF "lumo-data: cannot read folder.exe: Is a directory" err.txt || fail "a folder: $(cat err.txt)"

# export-sounds tells a rate that is not a number from one that is too low.
for rate in abc 48k ""; do
  "$LUMO_DATA" export-sounds . "$rate" out >out.txt 2>err.txt
  [ $? = 2 ] || fail "export-sounds with the rate '$rate' did not fail with status 2"
  grep -qF "lumo-data: the rate \"$rate\" is not a number" err.txt || fail "rate '$rate': $(cat err.txt)"
done
"$LUMO_DATA" export-sounds . 100 out >out.txt 2>err.txt
grep -qF "lumo-data: the rate must be at least 146 Hz" err.txt || fail "rate 100: $(cat err.txt)"
echo "PASS"
