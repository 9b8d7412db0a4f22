#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")" && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing
filtrac_build "$filtrac_root/build"
exec "$filtrac_root/build/Filtrac" "$@"
