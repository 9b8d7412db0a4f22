#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With --sanitize, the build and the
# tests run under AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/.
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")" && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing
dir="$filtrac_root/build"
args=()
if [ "${1:-}" = "--sanitize" ]; then
  dir="$filtrac_root/build-sanitize"
  args=(-DFILTRAC_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
  export LSAN_OPTIONS="suppressions=$filtrac_root/tests/lsan.supp:print_suppressions=0"
fi
filtrac_build "$dir" "${args[@]}"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
