#!/bin/bash
# Checks a built Debian package with the distribution's own tools: desktop-file-validate on the
# desktop entry, appstreamcli on the metainfo file, lintian on the package (no error allowed),
# then the package's files in a root of their own: the installed program shows its usage screen
# in a real window under Xvfb and ends at a key, and each manual page renders with man.
# With CI=true as root the package is installed for real (dpkg -i, then removed again); otherwise
# it is unpacked into a scratch root (dpkg -x) and its dependencies are resolved by apt without
# installing anything.
# Usage: tests/package/check-deb.sh <package.deb> <ppm_tool>  (ppm_tool from a test build)
set -uo pipefail
deb=$(realpath "${1:?usage: check-deb.sh <package.deb> <ppm_tool>}")
export LUMO_PPM=$(realpath "${2:?usage: check-deb.sh <package.deb> <ppm_tool>}")
here=$(cd "$(dirname "$0")" && pwd)
export LUMO_E2E_LIB="$here/../e2e/lib.sh"
# shellcheck source=../e2e/lib.sh
source "$LUMO_E2E_LIB"
for tool in desktop-file-validate appstreamcli lintian dpkg-deb man; do
  command -v "$tool" >/dev/null || e2e_fail "$tool is not installed"
done
e2e_setup

root="$E2E_DIR/root"
dpkg-deb -x "$deb" "$root" || e2e_fail "dpkg-deb -x failed"
[ "$(basename "$deb")" = "brambleby-lumo_$(dpkg-deb -f "$deb" Version)_$(dpkg-deb -f "$deb" Architecture).deb" ] ||
  e2e_fail "the package file is not named <name>_<version>_<arch>.deb: $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || e2e_fail "the package's section is not games"
dpkg-deb -f "$deb" Depends | grep -q 'libsdl1.2' || e2e_fail "the dependencies name no SDL 1.2: $(dpkg-deb -f "$deb" Depends)"

desktop-file-validate "$root/usr/share/applications/brambleby-lumo.desktop" >validate.log 2>&1 ||
  e2e_fail "desktop-file-validate: $(cat validate.log)"
[ ! -s validate.log ] || e2e_fail "desktop-file-validate: $(cat validate.log)"
metainfo=$(ls "$root"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)
[ -n "$metainfo" ] || e2e_fail "no metainfo file in usr/share/metainfo"
appstreamcli validate --no-net "$metainfo" >appstream.log 2>&1 || e2e_fail "appstreamcli validate: $(cat appstream.log)"
# lintian refuses to work as root only with a warning; errors fail, warnings are shown.
lintian --fail-on error "$deb" >lintian.log 2>&1 || e2e_fail "lintian: $(cat lintian.log)"
sed '/running with root privileges/d' lintian.log

if [ "${CI:-}" = true ] && [ "$(id -u)" -eq 0 ]; then
  dpkg -i "$deb" >dpkg.log 2>&1 || e2e_fail "dpkg -i failed: $(cat dpkg.log)"
  trap 'dpkg -r brambleby-lumo >/dev/null 2>&1; e2e_teardown' EXIT
  prefix=/usr
else
  apt-get install -s "$deb" >apt.log 2>&1 || e2e_fail "the package's dependencies cannot be met: $(cat apt.log)"
  prefix="$root/usr"
fi

# The manual pages are read from the package's own files (a minimal system may be set to leave
# installed manual pages out).
manpath="$root/usr/share/man"
for page in brambleby-lumo lumo-make-sample lumo-data lumo-replay; do
  [ -x "$prefix/games/$page" ] || e2e_fail "$prefix/games/$page is not installed as a program"
  MANWIDTH=80 man -M "$manpath" 6 "$page" >man.txt 2>man.err || e2e_fail "man $page: $(cat man.err)"
  grep -q '^NAME' man.txt && grep -q "^ *$page " man.txt || e2e_fail "the manual page of $page does not render: $(head -5 man.txt)"
done

# The installed sample generator and the program, started from this folder.
"$prefix/games/lumo-make-sample" GAMEDATA >gen.log 2>&1 || e2e_fail "installed lumo-make-sample failed: $(cat gen.log)"
export LUMO_BIN="$prefix/games/brambleby-lumo"
e2e_start not-an-argument
win=$(e2e_window)
e2e_wait_text "$win" 1 "Usage:"
e2e_wait_text "$win" 2 "brambleby-lumo <optional args>"
e2e_key "$win" space 2>/dev/null
status=$(e2e_wait_exit 10)
[ "$status" = 0 ] || e2e_fail "exit status $status after a key; log: $(cat app.log)"
echo "PASS: $(basename "$deb")"
