#!/bin/bash
# Damage survey: builds damaged variants of the files that the program reads on its way from the
# command line to the title screen (generated sample episode 1 plus the files of the working
# directory), runs the sanitizer build once per variant and sorts what happened:
#   crash    a sanitizer report, or the program killed by a signal
#   message  a "Warning:" or "Error:" line that names the damaged file (or "Mapper file")
#   unnamed  a new warning or error that does not name the file
#   silent   nothing said (the program ran on, or ended without a word)
# Damage the file format cannot show (a flipped bit in picture data) is silent by nature, so a
# silent row is a row to look at, not necessarily a fault.
#
# usage: tools/damage-survey.sh [sanitizer build dir (build-asan)] [seconds per run (8)] [jobs (4)]
# Needs a build configured with -DLUMO_SANITIZE=ON. Runs headless (SDL's dummy video and audio).
# The permission rows run without root's file-permission override (setpriv) when run as root.
set -u
build=$(cd "${1:-build-asan}" && pwd) || exit 2
seconds=${2:-8}
jobs=${3:-4}
bin=$build/brambleby-lumo
sample=$build/lumo-make-sample
[ -x "$bin" ] && [ -x "$sample" ] || { echo "no brambleby-lumo / lumo-make-sample in $build" >&2; exit 2; }

work=$(mktemp -d /tmp/lumo-damage-XXXXXX)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
"$sample" --episode 1 "$work/GAMEDATA" >"$work/sample.log" 2>&1 || { cat "$work/sample.log"; exit 2; }

# The files and where they live: data files in GAMEDATA/LUMO1, the others in the working dir.
data_files="LUMO1.EXE EGAHEAD.LM1 EGALATCH.LM1 EGASPRIT.LM1 SOUNDS.LM1 HELPTEXT.LM1 STORYTXT.LM1"
data_files+=" ENDTEXT.LM1 PREVIEWS.LM1 LEVEL90.LM1"
# A settings file and a mapper file in the working directory. (The control panel, high scores and
# saved games are read later, or only behind the menus, and are not surveyed here; nor are the
# pictures, the world map and the levels, which need a player's keys to be reached.)
work_files="brambleby-lumo.cfg brambleby-lumo-mapper-sdl1_2.map"
damages="truncated-half truncated-3 empty grown flip-0 flip-4 flip-middle huge-count directory
  no-permission link-loop"

as_user() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --inh-caps=-dac_override,-dac_read_search --bounding-set=-dac_override,-dac_read_search "$@"
  else
    "$@"
  fi
}

run_program() { # dir, log, [as_user]
  (cd "$1" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    UBSAN_OPTIONS=print_stacktrace=1 ${3:+as_user} timeout -s KILL "$seconds" "$bin" -startlumo1 \
    $args >/dev/null 2>"$2")
}

# The baseline: the two user files as the program writes them (a few lines of each suffice for
# the reader), and what an undamaged run says.
base=$work/base
mkdir -p "$base"
cp -r "$work/GAMEDATA" "$base/"
printf 'fullscreen=false\noutput=surface\nscalefactor=2\naudiorate=48000\n' >"$base/brambleby-lumo.cfg"
printf 'key_esc "key 27"\nkey_enter "key 13"\nhand_shutdown "key 290 mod1"\nmod_1 "key 306"\n' \
  >"$base/brambleby-lumo-mapper-sdl1_2.map"
# The dummy video driver knows no desktop size: the window's size is given.
args="-fullscreen=false -windowres=640x480 -output=surface"
status=0
run_program "$base" "$work/base.log" || status=$?
# An undamaged run plays on until it is stopped; anything else makes the survey meaningless.
[ "$status" = 137 ] || { echo "the undamaged run ended (status $status):" >&2; cat "$work/base.log" >&2; exit 2; }
grep -E '^(Warning|Error): ' "$work/base.log" | sort -u >"$work/base.said"

damage() { # file, kind
  local f=$1 size
  size=$(stat -c %s "$f" 2>/dev/null || echo 0)
  case $2 in
  truncated-half) truncate -s $((size / 2)) "$f" ;;
  truncated-3) truncate -s 3 "$f" ;;
  empty) : >"$f" ;;
  grown) head -c 4096 /dev/zero | tr '\0' '\377' >>"$f" ;;
  flip-0 | flip-4 | flip-middle)
    local at=0
    [ "$2" = flip-4 ] && at=4
    [ "$2" = flip-middle ] && at=$((size / 2))
    [ "$at" -lt "$size" ] || at=0
    local byte
    byte=$(od -An -tu1 -j "$at" -N1 "$f" | tr -d ' ')
    printf "$(printf '\\%03o' $(((${byte:-0} ^ 0x10) & 255)))" | dd of="$f" bs=1 seek="$at" conv=notrunc 2>/dev/null
    ;;
  huge-count) printf '\377\377\377\177' | dd of="$f" bs=1 seek=0 conv=notrunc 2>/dev/null ;;
  directory) rm -f "$f" && mkdir "$f" ;;
  no-permission) chmod 000 "$f" ;;
  link-loop) rm -f "$f" && ln -s "$(basename "$f")" "$f" ;;
  esac
}

one_case() { # file, kind -> one result line
  local name=$1 kind=$2 dir=$work/runs/$1.$2 path
  mkdir -p "$dir"
  cp -r "$base/." "$dir/"
  if [[ " $data_files " == *" $name "* ]]; then path=$dir/GAMEDATA/LUMO1/$name; else path=$dir/$name; fi
  damage "$path" "$kind"
  local status=0 user=
  [ "$kind" = no-permission ] && user=1
  run_program "$dir" "$dir/run.log" $user 2>/dev/null || status=$?
  local said outcome
  said=$(grep -E '^(Warning|Error): ' "$dir/run.log" | sort -u | comm -13 "$work/base.said" -)
  if grep -qE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$dir/run.log" ||
    { [ "$status" -gt 128 ] && [ "$status" != 137 ]; }; then
    outcome=crash
  elif grep -qF "$name" <<<"$said" || { [ "$name" = brambleby-lumo-mapper-sdl1_2.map ] && grep -q "Mapper file" <<<"$said"; }; then
    outcome=message
  elif [ -n "$said" ]; then
    outcome=unnamed
  else
    outcome=silent
  fi
  printf '%-8s %-34s %-15s %s\n' "$outcome" "$name" "$kind" "$(head -n 1 <<<"$said" | cut -c1-110)"
}
export -f one_case damage run_program as_user
export work base bin seconds data_files args

mkdir -p "$work/runs"
for f in $data_files $work_files; do
  for d in $damages; do echo "$f $d"; done
done | xargs -P "$jobs" -n 2 bash -c 'one_case "$0" "$1"' | sort -k2,2 -k3,3 >"$work/results.txt"

cat "$work/results.txt"
echo
total=$(wc -l <"$work/results.txt")
for o in message unnamed silent crash; do
  n=$(grep -c "^$o " "$work/results.txt")
  printf '%-8s %4d of %d (%d%%)\n' "$o" "$n" "$total" $((n * 100 / (total > 0 ? total : 1)))
done
