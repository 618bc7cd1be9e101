#!/bin/bash
# lumo-replay as a user runs it: a sample demo replays to its golden record and prints its speed;
# --frames, --hash-every and --picture-every do what they say; bad arguments, missing and
# damaged files get a message naming the problem and a non-zero exit; nothing is left in the
# scratch folder.
#   cli_test.sh <lumo-replay> <lumo-make-sample> <golden dir>
set -uo pipefail
# Named from the folder the test starts in; it runs in a scratch folder of its own.
replay=$(realpath "$1")
sample=$(realpath "$2")
golden=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/lumo-replay-cli-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir tmp
export TMPDIR="$work/tmp"
fails=0
fail() {
  echo "FAIL: $*"
  fails=$((fails + 1))
}

"$sample" GAMEDATA >gen.log 2>&1 || { echo "FAIL: lumo-make-sample: $(cat gen.log)"; exit 1; }

# run <expected status> <args...>: the status, standard output in out.txt, standard error in err.txt.
run() {
  local want=$1
  shift
  "$replay" "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" = "$want" ] || fail "lumo-replay $*: exit status $got, not $want; stderr: $(cat err.txt)"
}
# expect_err <text>: standard error holds the text.
expect_err() { grep -qF -- "$1" err.txt || fail "no \"$1\" on standard error; it says: $(cat err.txt)"; }

# A whole replay: the header, the record of every frame as the golden record has it, the end.
run 0 GAMEDATA/LUMO1 DEMO0.LM1 --hash-every 1
grep -qx 'episode 1  demo DEMO0.LM1  level 1  control states [0-9]*' out.txt || fail "no header line: $(head -1 out.txt)"
grep '^frame ' out.txt >frames.txt
grep '^frame ' "$golden/DEMO0.LM1.txt" >golden.txt
cmp -s frames.txt golden.txt || fail "the frame records differ from the golden record: $(diff frames.txt golden.txt | head -4)"
grep -q '^ended after frame [0-9]*: the player left through the exit$' out.txt || fail "no end line: $(tail -2 out.txt)"
grep -Eq '^frames [0-9]+  wall [0-9.]+ s  [0-9]+ frames per second$' out.txt || fail "no speed line: $(tail -1 out.txt)"
total=$(wc -l <frames.txt)

# Without --hash-every only the last frame's record is printed.
run 0 GAMEDATA/LUMO1 DEMO0.LM1
[ "$(grep -c '^frame ' out.txt)" = 1 ] || fail "more than the last frame printed without --hash-every"
grep -qxF "$(tail -1 golden.txt)" out.txt || fail "the last frame's record is not the golden one"

# --frames stops there, in the state the whole replay had; --hash-every prints every n-th frame.
run 0 GAMEDATA/LUMO1 DEMO0.LM1 --frames 50 --hash-every 20
[ "$(grep '^frame ' out.txt | cut -d' ' -f2 | tr '\n' ' ')" = "20 40 50 " ] || fail "frames printed: $(grep '^frame ' out.txt | cut -d' ' -f2 | tr '\n' ' ')"
grep -qxF "$(sed -n 50p golden.txt)" out.txt || fail "frame 50 after --frames 50 is not frame 50 of the whole replay"
grep -q '^ended after frame 50: stopped at the frame limit$' out.txt || fail "no stop line: $(tail -2 out.txt)"

# --picture-every writes PNG files of the picture.
run 0 GAMEDATA/LUMO2 DEMO2.LM2 --picture-every 50 pictures
n=$(grep -o 'ended after frame [0-9]*' out.txt | grep -o '[0-9]*$')
[ "$(find pictures -name 'frame-*.png' | wc -l)" = $((n / 50)) ] || fail "$(ls pictures | wc -l) pictures for $n frames"
[ "$(head -c 8 pictures/frame-00050.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "frame-00050.png is no PNG"
: >not-a-folder
run 1 GAMEDATA/LUMO1 DEMO0.LM1 --picture-every 10 not-a-folder
expect_err "cannot make the picture folder not-a-folder"

# The command line.
run 2
expect_err "the episode folder and the demo file are missing"
run 2 GAMEDATA/LUMO1
expect_err "the demo file is missing"
run 2 GAMEDATA/LUMO1 DEMO0.LM1 --frames 0
expect_err 'not a count of frames above 0: "0"'
run 2 GAMEDATA/LUMO1 DEMO0.LM1 --hash-every 1x
expect_err 'not a count of frames above 0: "1x"'
run 2 GAMEDATA/LUMO1 DEMO0.LM1 --picture-every 5
expect_err "a count of frames and a folder must follow"
run 2 GAMEDATA/LUMO1 DEMO0.LM1 --fast
expect_err 'unknown option "--fast"'
run 2 GAMEDATA/LUMO1 DEMO0.LM1 extra
expect_err 'one argument too many: "extra"'
run 0 --help
grep -q '^usage: lumo-replay <episode dir> <demo file>' out.txt || fail "--help shows no usage"

# Missing and damaged files.
run 1 nowhere DEMO0.LM1
expect_err "cannot open the episode folder nowhere: no such folder"
run 1 GAMEDATA DEMO0.LM1
expect_err "GAMEDATA holds no LUMO1.EXE, LUMO2.EXE or LUMO3.EXE"
run 1 GAMEDATA/LUMO1 DEMO5.LM1
expect_err "cannot read the demo file DEMO5.LM1: No such file or directory"
run 1 GAMEDATA/LUMO1 DEMO0.LM2
expect_err "DEMO0.LM2 is a demo of episode 2, but GAMEDATA/LUMO1 holds episode 1"
: >EMPTY.LM1
run 1 GAMEDATA/LUMO1 EMPTY.LM1
expect_err "EMPTY.LM1 is empty"
printf '\067' >LEVEL55.LM1
run 1 GAMEDATA/LUMO1 LEVEL55.LM1
expect_err "LEVEL55.LM1 plays level 55, but GAMEDATA/LUMO1 has no LEVEL55.LM1"
printf '\001\377\010' >ODD.LM1
run 0 GAMEDATA/LUMO1 ODD.LM1
expect_err "ODD.LM1: 1 of its control bytes holds no control state the game records (the first at offset 1: 0xFF)"
grep -q '^ended after frame 3: the demo ran out of control states$' out.txt || fail "a demo of 2 control states: $(tail -2 out.txt)"

mkdir -p bad
cp -r GAMEDATA/LUMO1 bad/
head -c 1000 GAMEDATA/LUMO1/LUMO1.EXE >bad/LUMO1/LUMO1.EXE
run 1 bad/LUMO1 DEMO0.LM1
expect_err "LUMO1.EXE is not the v1.31 executable"
cp GAMEDATA/LUMO1/LUMO1.EXE bad/LUMO1/
head -c 100 GAMEDATA/LUMO1/EGAHEAD.LM1 >bad/LUMO1/EGAHEAD.LM1
run 1 bad/LUMO1 DEMO0.LM1
expect_err "the game stopped with this screen:"
expect_err "The graphics file GAMEDATA/LUMO1/EGAHEAD.LM1 is damaged"
expect_err "(the game's GAMEDATA/LUMO1/ is bad/LUMO1)"
cp GAMEDATA/LUMO1/EGAHEAD.LM1 bad/LUMO1/
head -c 50 GAMEDATA/LUMO1/LEVEL01.LM1 >bad/LUMO1/LEVEL01.LM1
run 1 bad/LUMO1 DEMO0.LM1
expect_err "The level file GAMEDATA/LUMO1/LEVEL01.LM1 is damaged"

# The scratch folders of every run are gone, and the episode folders are as they were.
[ -z "$(ls -A tmp)" ] || fail "left in the scratch folder: $(ls tmp)"
[ -f GAMEDATA/LUMO1/LUMO1.EXE ] && [ -f bad/LUMO1/LUMO1.EXE ] || fail "a file of an episode folder is gone"
[ ! -e GAMEDATA/LUMO1/DEMO0.LM1 ] && [ ! -e brambleby-lumo.cfg ] || fail "the replay wrote beside the episode"

[ "$total" -gt 100 ] || fail "only $total frames replayed"
[ "$fails" = 0 ] && echo "PASS" || exit 1
