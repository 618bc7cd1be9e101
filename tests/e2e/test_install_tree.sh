#!/bin/bash
# Installing into a scratch prefix puts the program, the two tools, the desktop entry, the
# icon and the manual page in their usual places; the installed program shows the usage screen
# in its window and ends at a key.
# shellcheck source=lib.sh
source "$LUMO_E2E_LIB"
e2e_setup
command -v cmake >/dev/null || e2e_skip "cmake not on PATH"
build_dir=$(cd "$(dirname "$LUMO_BIN")" && pwd)
prefix="$E2E_DIR/prefix"
# The build folder's install script writes install_manifest.txt into the build folder; a copy
# of the script that writes it here installs the same files and leaves the build folder alone.
mkdir -p copy
sed "s|file(WRITE \"$build_dir/\${CMAKE_INSTALL_MANIFEST}\"|file(WRITE \"$E2E_DIR/copy/\${CMAKE_INSTALL_MANIFEST}\"|" \
  "$build_dir/cmake_install.cmake" >copy/cmake_install.cmake || e2e_fail "cannot copy the install script"
grep -qF "file(WRITE \"$E2E_DIR/copy/" copy/cmake_install.cmake ||
  e2e_fail "the install script writes its manifest elsewhere: $(grep -n 'MANIFEST' "$build_dir/cmake_install.cmake")"
manifest_before=$(stat -c %Y "$build_dir/install_manifest.txt" 2>/dev/null || echo none)
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P copy/cmake_install.cmake >install.log 2>&1 ||
  e2e_fail "installing failed: $(cat install.log)"
[ -s copy/install_manifest.txt ] || e2e_fail "the install wrote no manifest"
[ "$(stat -c %Y "$build_dir/install_manifest.txt" 2>/dev/null || echo none)" = "$manifest_before" ] ||
  e2e_fail "the install wrote into the build folder $build_dir"

for f in bin/brambleby-lumo bin/lumo-make-sample bin/lumo-data; do
  [ -x "$prefix/$f" ] || e2e_fail "$f is not installed as a program; installed: $(cd "$prefix" && find . -type f)"
done
desktop="$prefix/share/applications/brambleby-lumo.desktop"
[ -f "$desktop" ] || e2e_fail "no desktop entry"
grep -qx 'Exec=brambleby-lumo -showlauncher' "$desktop" || e2e_fail "the desktop entry does not start the program"
grep -qx 'Icon=brambleby-lumo' "$desktop" || e2e_fail "the desktop entry names no icon"
icon="$prefix/share/icons/hicolor/128x128/apps/brambleby-lumo.png"
[ -f "$icon" ] || e2e_fail "no icon"
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || e2e_fail "the icon is no PNG"
if command -v pngtopnm >/dev/null; then
  size=$(pngtopnm "$icon" 2>/dev/null | head -c 20 | tr '\n' ' ' | awk '{print $2 "x" $3}')
  [ "$size" = 128x128 ] || e2e_fail "the icon is $size, not 128x128"
fi
man="$prefix/share/man/man6/brambleby-lumo.6"
[ -f "$man" ] || e2e_fail "no manual page"
for page in lumo-make-sample lumo-data lumo-replay; do
  [ -f "$prefix/share/man/man6/$page.6" ] || e2e_fail "no manual page of $page"
done
metainfo="$prefix/share/metainfo/org.brambleby.lumo.metainfo.xml"
grep -q '<launchable type="desktop-id">brambleby-lumo.desktop</launchable>' "$metainfo" 2>/dev/null ||
  e2e_fail "no AppStream metainfo naming the desktop entry"
grep -q '^\.TH BRAMBLEBY-LUMO 6' "$man" || e2e_fail "the manual page has no title line"

# The installed tools run from the prefix.
"$prefix/bin/lumo-make-sample" GAMEDATA >gen.log 2>&1 || e2e_fail "installed lumo-make-sample failed: $(cat gen.log)"
[ -f GAMEDATA/LUMO1/LEVEL90.LM1 ] || e2e_fail "installed lumo-make-sample wrote no episode"

# The installed program, started from this folder: the usage screen, then exit 0 at a key.
LUMO_BIN="$prefix/bin/brambleby-lumo"
e2e_start not-an-argument
win=$(e2e_window)
e2e_wait_text "$win" 1 "Usage:"
e2e_wait_text "$win" 2 "brambleby-lumo <optional args>"
e2e_key "$win" space 2>/dev/null
e2e_wait_exit 10 >status.txt
status=$(cat status.txt)
[ "$status" = 0 ] || e2e_fail "exit status $status after a key; log: $(cat app.log)"
[ ! -e brambleby-lumo.cfg ] || e2e_fail "the usage screen wrote a settings file"
echo "PASS"
