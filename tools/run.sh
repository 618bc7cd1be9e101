#!/bin/bash
# Installs what is missing, builds in build/ and runs the program from the project folder.
# With no episode executable in GAMEDATA/, it first writes the generated sample episodes there.
# Usage: tools/run.sh [program arguments...]
set -euo pipefail
cd "$(dirname "$0")/.." || exit 1

# shellcheck source=install-missing.sh
source tools/install-missing.sh
packages=(cmake g++ pkg-config libsdl1.2-dev libgtest-dev libbenchmark-dev libpng-dev
          xvfb xdotool x11-apps x11-utils netpbm libx11-dev libgl1-mesa-dri libglx-mesa0 strace)
install_missing "${packages[@]}"

cmake -S . -B build
cmake --build build -j"$(nproc)" --target brambleby-lumo lumo-make-sample

have_episode=no
for e in 1 2 3; do
  [ -f "GAMEDATA/LUMO$e/LUMO$e.EXE" ] && have_episode=yes
done
if [ "$have_episode" = no ]; then
  echo "No episode found in GAMEDATA/: writing the generated sample episodes there (build/lumo-make-sample GAMEDATA)."
  build/lumo-make-sample GAMEDATA
fi

exec build/brambleby-lumo "$@"
