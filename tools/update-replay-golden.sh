#!/bin/bash
# Rewrites the demo replay's golden records (tests/replay/golden/DEMOn.LMe.txt) from the demos
# the sample generator writes, as the given build plays them, for a change that is meant to
# alter play. Says for each demo whether its record is new, unchanged, or changed from which
# frame and in which parts of the state; removes the records of demos no longer written.
#   tools/update-replay-golden.sh <build dir>
set -uo pipefail

if [ $# -ne 1 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  echo "usage: tools/update-replay-golden.sh <build dir>" >&2
  echo "Rewrites tests/replay/golden/ with the build's lumo-replay and lumo-make-sample." >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
golden="$root/tests/replay/golden"
[ -d "$1" ] || { echo "update-replay-golden: no build folder $1" >&2; exit 1; }
build=$(cd "$1" && pwd)
replay="$build/lumo-replay"
sample="$build/lumo-make-sample"
for tool in "$replay" "$sample"; do
  [ -x "$tool" ] || {
    echo "update-replay-golden: $tool is missing: build it first (cmake --build $1 --target lumo-replay lumo-make-sample)" >&2
    exit 1
  }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/lumo-golden-XXXXXX") || exit 1
scratch=$(cd "$scratch" && pwd -P)
trap 'rm -rf "$scratch"' EXIT
if ! (cd "$scratch" && "$sample" GAMEDATA >generate.log 2>&1); then
  echo "update-replay-golden: lumo-make-sample failed:" >&2
  cat "$scratch/generate.log" >&2
  exit 1
fi
# The demos go beside GAMEDATA, where the game reads them; found wherever the generator put them.
mapfile -t demos < <(find "$scratch" -type f -name 'DEMO[0-9].LM[123]' | sort)
[ ${#demos[@]} -gt 0 ] || { echo "update-replay-golden: the generator wrote no demo" >&2; exit 1; }

# Compares two records' frame lines: "" when they agree, else where and in what they part.
compare() {
  awk '
    FNR == NR { if ($1 == "frame") old[++n] = $0; next }
    $1 == "frame" { new[++m] = $0 }
    END {
      for (i = 1; i <= n && i <= m; i++) {
        if (old[i] == new[i]) continue
        split(old[i], a, " "); split(new[i], b, " ")
        if (a[2] != b[2]) { printf "changed from frame %s (the frame numbers part)", b[2]; exit }
        fields = ""
        for (k = 3; (k in a) || (k in b); k++) {
          if (a[k] == b[k]) continue
          split((k in b) ? b[k] : a[k], kv, "=")
          fields = fields (fields == "" ? "" : ", ") kv[1]
        }
        printf "changed from frame %s (%s); %d frames before, %d now", b[2], fields, n, m
        exit
      }
      if (n != m) printf "changed from frame %d: %d frames before, %d now (the frames both have agree)", (n < m ? n : m) + 1, n, m
    }' "$1" "$2"
}

mkdir -p "$golden" || exit 1
failures=0
written=()
for demo in "${demos[@]}"; do
  name=$(basename "$demo")
  ep=${name##*.LM}
  out="$scratch/$name.out"
  if ! (cd "$scratch" && "$replay" "GAMEDATA/LUMO$ep" "$demo" --hash-every 1 >"$out" 2>"$out.err"); then
    echo "$name: lumo-replay failed, its record is left as it was:" >&2
    cat "$out.err" >&2
    failures=$((failures + 1))
    continue
  fi
  head=$(head -n 1 "$out")
  ended=$(grep '^ended after' "$out")
  frames=$(grep -c '^frame ' "$out")
  new="$scratch/$name.txt"
  {
    echo "# $head (the sample episode)"
    echo "# $ended"
    echo "# The state hashes after each frame, as lumo-replay --hash-every 1 prints them. Rewritten by"
    echo "# tools/update-replay-golden.sh <build dir> when a change is meant to alter play."
    grep '^frame ' "$out"
  } >"$new"
  old="$golden/$name.txt"
  written+=("$name.txt")
  if [ ! -f "$old" ]; then
    echo "$name: new record, $frames frames"
  elif cmp -s "$old" "$new"; then
    echo "$name: unchanged, $frames frames"
    continue
  else
    what=$(compare "$old" "$new")
    echo "$name: ${what:-only its comments changed}"
  fi
  cp "$new" "$old" || failures=$((failures + 1))
done

for old in "$golden"/*.txt; do
  [ -e "$old" ] || continue
  base=$(basename "$old")
  keep=
  for w in "${written[@]}"; do [ "$w" = "$base" ] && keep=1; done
  [ -n "$keep" ] && continue
  for d in "${demos[@]}"; do [ "$(basename "$d")" = "${base%.txt}" ] && keep=1; done
  [ -n "$keep" ] && continue # its replay failed: left as it was
  rm -f "$old" && echo "${base%.txt}: record removed, the generator writes no such demo"
done
[ "$failures" -eq 0 ]
