#!/bin/bash
# Writes the seed corpora of the fuzz targets that read the episodes' files (graphics header,
# sound table, demos, text files), from the sample episodes of the generator, and the
# settings-file seeds:
#   tools/fuzz-seeds.sh <lumo-make-sample> [corpus dir, default fuzz/corpus]
# Existing seeds of the same names are replaced; other files in the corpora are kept.
set -eu
sample=$(realpath "${1:?usage: tools/fuzz-seeds.sh <lumo-make-sample> [corpus dir]}")
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${2:-$root/fuzz/corpus}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$sample" GAMEDATA >/dev/null)

mkdir -p "$corpus"/fuzz_graphics_header "$corpus"/fuzz_sound_table "$corpus"/fuzz_demo "$corpus"/fuzz_settings
for n in 1 2 3; do
  cp "$work/GAMEDATA/LUMO$n/EGAHEAD.LM$n" "$corpus/fuzz_graphics_header/sample_egahead_lm$n"
  for d in 0 1; do
    cp "$work/DEMO$d.LM$n" "$corpus/fuzz_demo/sample_demo${d}_lm$n"
  done
done
# The header alone, without the tables behind it.
head -c 48 "$work/GAMEDATA/LUMO1/EGAHEAD.LM1" >"$corpus/fuzz_graphics_header/sample_header_only"
cp "$work/GAMEDATA/LUMO1/SOUNDS.LM1" "$corpus/fuzz_sound_table/sample_sounds_lm1"
head -c 64 "$work/GAMEDATA/LUMO1/SOUNDS.LM1" >"$corpus/fuzz_sound_table/sample_sounds_truncated"
# Episode 1's text files, and the help text cut before its closing 26.
mkdir -p "$corpus"/fuzz_text_file
for t in HELPTEXT STORYTXT ENDTEXT PREVIEWS; do
  cp "$work/GAMEDATA/LUMO1/$t.LM1" "$corpus/fuzz_text_file/sample_$(echo "$t" | tr 'A-Z' 'a-z')_lm1"
done
head -c 300 "$work/GAMEDATA/LUMO1/HELPTEXT.LM1" >"$corpus/fuzz_text_file/sample_helptext_cut"
# A demo that is only its level byte.
head -c 1 "$work/DEMO0.LM1" >"$corpus/fuzz_demo/sample_level_only"

# The settings file as the program writes it, and one with the kinds of damage it skips.
cat >"$corpus/fuzz_settings/defaults" <<'CFG'
fullscreen=true
fullres=0x0
windowres=0x0
output=opengl
glversion=2.0
vsync=true
bilinear=true
scaletype=aspect
scalefactor=0
offscreen=true
gpupalcycling=true
forcecutfullscreen=false
emulatedgfx=vga
autolock=true
alwayshidecursor=false
audiorate=48000
disablesndsystem=false
compat_initialemuinput=keyboard
compat_demomode=false
vanillaargument_k=false
CFG
{
  printf '# a comment\r\nfullscreen=maybe\r\nwindowres=99999999999x-5\noutput=overlay\n'
  printf 'scalefactor=-2147483649\naudiorate=1e9\nemulatedgfx=egacga\nunknown=1\n fullres=640x480\n'
  printf 'compat_initialemuinput=last\n'
  head -c 400 /dev/zero | tr '\0' 'x'
  printf '\nglversion=1.1'
} >"$corpus/fuzz_settings/damaged"
echo "seeds written to $corpus"
