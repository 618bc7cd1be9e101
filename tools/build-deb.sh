#!/bin/bash
# Builds the Debian package brambleby-lumo_<version>_<arch>.deb in its own build folder (default
# build-deb/), with Debian's hardening flags, and prints its path. Installs the packaging tools
# that are missing (dpkg-dev for dpkg-shlibdeps, file) besides the build's own packages.
# Usage: tools/build-deb.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.." || exit 1
dir=${1:-build-deb}

# shellcheck source=install-missing.sh
source tools/install-missing.sh
packages=(cmake g++ pkg-config libsdl1.2-dev libpng-dev dpkg-dev file)
install_missing "${packages[@]}"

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
