#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the sample wing project in the real wing designer under Xvfb, puts the simulation in
# the middle of the profile, plays it for a moment and saves the window as the README's
# picture, then its tab "Noyau en 3D" beside it (OUTPUT's name ending in -3d.png), and the
# three-panel example's tab "Plan de l'aile" (ending in -plan.png).
#     scripts/screenshot-aile.sh [FILTRAC_AILE [OUTPUT [PROJECT]]]
# FILTRAC_AILE defaults to build/filtrac-aile, OUTPUT to doc/screenshot-aile.png, PROJECT to
# examples/wing.filtrac.toml. Needs xvfb, xdotool and imagemagick (installed when missing).
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")/.." && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing "${filtrac_screenshot_packages[@]}"
program=$(realpath "${1:-$filtrac_root/build/filtrac-aile}")
output=$(realpath -m "${2:-$filtrac_root/doc/screenshot-aile.png}")
project=$(realpath "${3:-$filtrac_root/examples/wing.filtrac.toml}")

drive() {
  "$program" "$project" &
  local pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name 'Filtrac Aile' | head -1)
  sleep 1
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  # On a 1366 x 768 screen the window opens at 1200 x 720; its simulation slider runs from
  # x = 620 to 1110 at y = 605. A click puts it where it is clicked: 48 %, the wire half way
  # round the profile.
  xdotool mousemove --window "$window" 855 605 click 1
  sleep 0.3
  # F5 plays the simulation in real time; a second F5 stops it.
  xdotool key --window "$window" F5
  sleep "${FILTRAC_SCREENSHOT_PLAY:-2}"
  xdotool key --window "$window" F5
  sleep 0.5
  import -window "$window" "$output"
  # The tab "Noyau en 3D", at (528, 30), shows the core with the wire where it stopped.
  xdotool mousemove --window "$window" 528 30 click 1
  sleep 1
  import -window "$window" "${output%.png}-3d.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The three-panel wing on the tab "Plan de l'aile", at (620, 30): its planform and the
  # panel it cuts.
  "$program" "$filtrac_root/examples/wing3.filtrac.toml" &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name 'Filtrac Aile - wing3' | head -1)
  sleep 1
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 620 30 click 1
  sleep 1
  import -window "$window" "${output%.png}-plan.png"
  kill "$pid"
}

if [ "${FILTRAC_SCREENSHOT_DISPLAY:-}" = yes ]; then
  drive
  exit
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# With a home of its own, so the list of recent projects goes nowhere.
HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work FILTRAC_SCREENSHOT_DISPLAY=yes \
  xvfb-run -a -s '-screen 0 1366x768x24' "$0" "$program" "$output" "$project"
echo "wrote $output, ${output%.png}-3d.png and ${output%.png}-plan.png"
