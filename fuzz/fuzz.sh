#!/usr/bin/env bash
# Builds the fuzz targets with Clang into build-fuzz/ and runs one of them.
# Usage: fuzz/fuzz.sh TARGET [SECONDS] [-- LIBFUZZER_OPTIONS...]
#   TARGET: field, converter, profile, project, tomlnesting, program, replies (fuzz/*_fuzzer.cpp);
#   SECONDS: 600 unless given. Several targets may run at once.
# The run starts from the kept corpus in fuzz/corpus/TARGET and grows a working corpus in
# build-fuzz/corpus/TARGET. `fuzz/fuzz.sh TARGET --keep` then merges the working corpus
# into the kept one, keeping only inputs that add edges.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: fuzz/fuzz.sh TARGET [SECONDS | --keep] [-- OPTIONS...]}
shift
filtrac_root=$root
. "$root/scripts/deps.sh"
filtrac_install_missing "${filtrac_packages[@]}" "${filtrac_fuzz_packages[@]}"
build="$root/build-fuzz"
kept="$root/fuzz/corpus/$target"
work="$build/corpus/$target"
mkdir -p "$build"
# Several targets may be started at once: one configures and builds at a time.
(
  flock 9
  cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFILTRAC_FUZZ=ON -DFILTRAC_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" --target "${target}_fuzzer" -j "$(nproc)" >/dev/null
) 9>"$build/.build.lock"
mkdir -p "$work" "$kept"
export ASAN_OPTIONS=max_free_fill_size=4096:free_fill_byte=255:${ASAN_OPTIONS:-}
if [ "${1:-}" = "--keep" ]; then
  # The fewest inputs that reach every edge reached so far; inputs named regression-* (a
  # past finding each) always stay.
  merged=$(mktemp -d)
  "$build/${target}_fuzzer" -merge=1 -use_counters=0 -use_value_profile=0 "$merged" "$kept" "$work"
  find "$kept" -type f ! -name 'regression-*' -delete
  cp -n "$merged"/* "$kept"/
  rm -rf "$merged"
  echo "kept corpus: $(ls "$kept" | wc -l) inputs, $(du -sh "$kept" | cut -f1)"
  exit 0
fi
seconds=600
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  seconds=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
cd "$build"
exec "$build/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 "$@" "$work" "$kept"
