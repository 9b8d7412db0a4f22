#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the programs (without
# the tests, into build-run/), and starts the editor.
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")" && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing "${filtrac_packages[@]}"
filtrac_build "$filtrac_root/build-run" -DBUILD_TESTING=OFF
exec "$filtrac_root/build-run/Filtrac" "$@"
