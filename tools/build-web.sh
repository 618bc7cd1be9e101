#!/bin/bash
# Builds the web version into a folder of its own (default build-web/): index.html, lumo.js,
# lumo.wasm and lumo.data (the sample episodes, generated now by the native sample generator).
# The native build/ is left alone: the generator is built in <out>/native, the program with
# emscripten in <out>/emscripten. Needs Debian's emscripten package; serve <out> over HTTP.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-build-web}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

command -v emcmake >/dev/null || { echo "build-web.sh: emcmake not found (apt-get install emscripten)" >&2; exit 1; }
# emscripten's JavaScript steps need Debian's node modules when the node on the PATH is not
# Debian's own; without them the link may keep an old lumo.js beside a new lumo.wasm.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

echo "== The sample generator (native, in $out/native)"
cmake -S "$root" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DLUMO_BENCH=OFF >/dev/null
cmake --build "$out/native" -j"$jobs" --target lumo-make-sample

echo "== The sample episodes (in $out/sample)"
rm -rf "$out/sample"
mkdir -p "$out/sample"
(cd "$out/sample" && "$out/native/lumo-make-sample" GAMEDATA >/dev/null)

echo "== The program (emscripten, in $out/emscripten)"
emcmake cmake -S "$root" -B "$out/emscripten" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DCMAKE_C_FLAGS_RELEASE=-O2 -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-O2 \
  -DLUMO_BENCH=OFF -DLUMO_WEB_DATA="$out/sample" >/dev/null
# The packed sample is new each time: the program is linked again with it.
rm -f "$out/emscripten/lumo.js"
cmake --build "$out/emscripten" -j"$jobs" --target brambleby-lumo

for f in index.html lumo.js lumo.wasm lumo.data; do
  cp "$out/emscripten/$f" "$out/$f"
done
echo "Built $out/index.html: serve the folder (python3 -m http.server -b 127.0.0.1 -d $out 8000) and open it."
