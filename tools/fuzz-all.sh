#!/bin/bash
# A longer fuzzing campaign over every target in fuzz/: an hour in all (or the seconds given),
# the targets in parallel, each on a working copy of its seed corpus. Prints the executions
# and the findings (crashes, leaks, timeouts, out-of-memory inputs) per target and fails when
# there is any finding.
#   tools/fuzz-all.sh [seconds, default 3600] [parallel targets, default the number of CPUs]
# Environment: LUMO_FUZZ_BUILD (build folder, default build-fuzz; configured and built with
# clang-14 when it holds no targets yet), LUMO_FUZZ_OUT (results, default <build folder>/results).
# With more targets than parallel slots the hour is split into rounds, so the campaign still
# ends on time.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
total=${1:-3600}
slots=${2:-$(nproc 2>/dev/null || echo 4)}
build=${LUMO_FUZZ_BUILD:-build-fuzz}
out=${LUMO_FUZZ_OUT:-$build/results}
[[ $total =~ ^[0-9]+$ && $total -gt 0 && $slots =~ ^[0-9]+$ && $slots -gt 0 ]] ||
  { echo "usage: tools/fuzz-all.sh [seconds] [parallel targets]" >&2; exit 2; }

mapfile -t targets < <(for f in fuzz/*.cpp; do basename "$f" .cpp; done)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets" >&2; exit 2; }
if [ ! -x "$build/${targets[0]}" ]; then
  cmake -S . -B "$build" -DLUMO_FUZZ=ON -DLUMO_BENCH=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 >/dev/null || exit 1
fi
cmake --build "$build" -j"$slots" --target "${targets[@]}" >/dev/null || { echo "fuzz build failed" >&2; exit 1; }
build=$(cd "$build" && pwd)

rounds=$(((${#targets[@]} + slots - 1) / slots))
each=$((total / rounds))
[ "$each" -gt 0 ] || each=1
echo "${#targets[@]} targets, $slots at a time: $rounds round(s) of $each s"
mkdir -p "$out"
out=$(cd "$out" && pwd)

run_target() {
  local name=$1 dir="$out/$1"
  # The corpus of an earlier campaign is kept and grows; its findings and log are not this one's.
  rm -rf "$dir/artifacts" "$dir/log.txt" "$dir/status"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$dir/corpus/"
  # Each target runs in its own folder: files a target writes stay there.
  (cd "$dir" && "$build/$name" -max_total_time="$each" -rss_limit_mb=4096 -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" corpus >log.txt 2>&1)
  echo $? >"$dir/status"
}

i=0
for name in "${targets[@]}"; do
  run_target "$name" &
  i=$((i + 1))
  if [ $((i % slots)) -eq 0 ]; then wait; fi
done
wait

findings_total=0
printf '%-24s %14s %9s  %s\n' target executions findings status
for name in "${targets[@]}"; do
  dir="$out/$name"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -n 1)
  findings=$(find "$dir/artifacts" -type f | wc -l)
  status=$(cat "$dir/status" 2>/dev/null || echo "?")
  findings_total=$((findings_total + findings))
  # A target that stopped with an error but left no input is a finding too.
  [ "$status" = 0 ] || [ "$findings" -gt 0 ] || findings_total=$((findings_total + 1))
  printf '%-24s %14s %9s  exit %s\n' "$name" "${execs:-?}" "$findings" "$status"
  find "$dir/artifacts" -type f -printf '    %p\n'
done
echo "results and logs in $out"
[ "$findings_total" -eq 0 ]
