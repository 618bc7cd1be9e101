#!/bin/bash
# Runs the unit and end-to-end tests of a build a second time against sdl12-compat (SDL 1.2's
# interface over SDL2, which current distributions ship in place of classic SDL 1.2), without
# touching the system's SDL: the packages are fetched with apt-get download, unpacked with
# dpkg -x into a scratch folder, and the same test binaries run with LD_LIBRARY_PATH there.
#   tools/test-sdl12-compat.sh [build dir, default build] [ctest arguments ...]
# LUMO_COMPAT_DIR keeps the unpacked libraries in that folder (reused when it holds them);
# LUMO_COMPAT_TIMEOUT is the time per test (default 120 s: SDL2 turns SIGTERM into a quit event,
# so a test stuck inside the library is only ended by ctest's timeout).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
[ -f "$build/CTestTestfile.cmake" ] || { echo "sdl12-compat: $build is no build folder with tests" >&2; exit 2; }
build=$(cd "$build" && pwd)
compat=${LUMO_COMPAT_DIR:-}
if [ -z "$compat" ]; then
  compat=$(mktemp -d)
  trap 'rm -rf "$compat"' EXIT
fi
mkdir -p "$compat/debs" "$compat/root"
compat=$(cd "$compat" && pwd)

# The library folder of an unpacked package tree.
libdir() { find "$compat/root" -name "$1" -print -quit | xargs -r dirname; }

if [ -z "$(libdir 'libSDL-1.2.so.0*')" ]; then
  pkgs=(libsdl1.2-compat)
  # SDL2 itself when the system has none; its own dependencies the system normally has.
  ldconfig -p 2>/dev/null | grep -q 'libSDL2-2.0.so.0' || pkgs+=(libsdl2-2.0-0)
  (cd "$compat/debs" && apt-get download "${pkgs[@]}") >"$compat/download.log" 2>&1 ||
    { echo "sdl12-compat: apt-get download ${pkgs[*]} failed:" >&2; cat "$compat/download.log" >&2; exit 2; }
  for deb in "$compat"/debs/*.deb; do dpkg -x "$deb" "$compat/root"; done
  # Libraries SDL2 links that the system lacks (without dragging in whole desktops: one level).
  sdl2=$(find "$compat/root" -name 'libSDL2-2.0.so.0' -print -quit)
  if [ -n "$sdl2" ]; then
    missing=$(LD_LIBRARY_PATH="$(dirname "$sdl2")" ldd "$sdl2" | awk '/not found/ {print $1}')
    extra=()
    for lib in $missing; do
      pkg=$(apt-file search -l "$lib" 2>/dev/null | head -n 1)
      [ -n "$pkg" ] && extra+=("$pkg")
    done
    if [ -n "$missing" ] && [ ${#extra[@]} -eq 0 ]; then
      # Without apt-file, the usual names of the packages SDL2 depends on.
      for pkg in $(apt-cache depends libsdl2-2.0-0 2>/dev/null | awk '/Depends:/ {print $2}'); do
        dpkg -s "$pkg" >/dev/null 2>&1 || extra+=("$pkg")
      done
    fi
    if [ ${#extra[@]} -gt 0 ]; then
      (cd "$compat/debs" && apt-get download "${extra[@]}") >>"$compat/download.log" 2>&1 ||
        echo "sdl12-compat: could not fetch ${extra[*]}" >&2
      for deb in "$compat"/debs/*.deb; do dpkg -x "$deb" "$compat/root"; done
    fi
  fi
fi
dirs=""
for lib in 'libSDL-1.2.so.0*' 'libSDL2-2.0.so.0*'; do
  d=$(libdir "$lib")
  [ -n "$d" ] && dirs="$dirs${dirs:+:}$d"
done
# Other libraries unpacked beside them.
for d in $(find "$compat/root" -name '*.so*' -printf '%h\n' | sort -u); do
  case ":$dirs:" in *":$d:"*) ;; *) dirs="$dirs:$d" ;; esac
done
[ -n "$(libdir 'libSDL-1.2.so.0*')" ] || { echo "sdl12-compat: no libSDL-1.2.so.0 in the package" >&2; exit 2; }

export LD_LIBRARY_PATH="$dirs${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
echo "sdl12-compat: LD_LIBRARY_PATH=$LD_LIBRARY_PATH"
# Which library the program really loads: the unpacked one, or the run would prove nothing.
loaded=$(ldd "$build/brambleby-lumo" | awk '/libSDL-1[.]2[.]so/ {print $3; exit}')
echo "sdl12-compat: the program loads $loaded"
case "$loaded" in
  "$compat"/*) ;;
  *) echo "sdl12-compat: the program does not load the unpacked library" >&2; exit 2 ;;
esac
ctest --test-dir "$build" --output-on-failure --timeout "${LUMO_COMPAT_TIMEOUT:-120}" "$@"
