#!/bin/bash
# Builds the Debian package brambleby-lumo_<version>_<arch>.deb in its own build folder (default
# build-deb/), with Debian's hardening flags, and prints its path. Installs the packaging tools
# that are missing (dpkg-dev for dpkg-shlibdeps, file) besides the build's own packages.
# Usage: tools/build-deb.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.." || exit 1
dir=${1:-build-deb}

packages=(cmake g++ pkg-config libsdl1.2-dev libpng-dev dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

# Debian's build flags (optimisation, fortification, stack protection, read-only relocations);
# CMake takes CFLAGS, CXXFLAGS and LDFLAGS from the environment, not CPPFLAGS.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"

cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DLUMO_BENCH=OFF \
  -DLUMO_DEBIAN_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$dir" -j"$(nproc)"
rm -f "$dir"/brambleby-lumo_*.deb
(cd "$dir" && cpack -G DEB)
deb=$(ls "$dir"/brambleby-lumo_*.deb)
echo "Package: $deb"
