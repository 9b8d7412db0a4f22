#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Opens the sample wing project in the real wing designer under Xvfb, opens its Machine window
# (Ctrl+M), connects it to the test GRBL controller on a local TCP port, starts the cut and
# saves the Machine window and the designer's window, the wire drawn where the machine is.
#     scripts/screenshot-machine.sh [BUILD [OUTPUT [PROJECT]]]
# BUILD defaults to build/ (filtrac-aile and grbl_sim_server), OUTPUT to
# doc/screenshot-machine.png, PROJECT to examples/wing.filtrac.toml. Needs xvfb, xdotool and
# imagemagick (installed when missing).
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")/.." && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing "${filtrac_screenshot_packages[@]}"
build=$(realpath "${1:-$filtrac_root/build}")
output=$(realpath -m "${2:-$filtrac_root/doc/screenshot-machine.png}")
project=$(realpath "${3:-$filtrac_root/examples/wing.filtrac.toml}")

drive() {
  local work=$1
  # The controller's moves take a tenth of their time, so the cut is well under way soon.
  "$build/grbl_sim_server" 120 0.1 >"$work/port" &
  local sim=$!
  while [ ! -s "$work/port" ]; do sleep 0.1; done
  "$build/filtrac-aile" "$project" &
  local pid=$!
  local window machine
  window=$(xdotool search --sync --onlyvisible --name 'Filtrac Aile' | head -1)
  sleep 1
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  xdotool key --window "$window" ctrl+m
  machine=$(xdotool search --sync --onlyvisible --name '^Machine - Filtrac Aile' | head -1)
  xdotool windowmove "$machine" 60 270
  xdotool windowactivate --sync "$machine" 2>/dev/null || xdotool windowfocus --sync "$machine"
  sleep 0.5
  # The port field has the keyboard first. Placed at (60, 270), over the parameters, the window
  # has Connecter at (441, 318) and Démarrer at (141, 647) on the screen.
  xdotool key ctrl+a
  xdotool type --window "$machine" "$(cat "$work/port")"
  xdotool mousemove 441 318 click 1
  sleep 1.5
  xdotool mousemove 141 647 click 1
  sleep "${FILTRAC_SCREENSHOT_RUN:-12}"
  import -window root "$output"
  kill "$pid" "$sim"
}

if [ "${FILTRAC_SCREENSHOT_DISPLAY:-}" = yes ]; then
  drive "$4"
  exit
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work FILTRAC_SCREENSHOT_DISPLAY=yes \
  xvfb-run -a -s '-screen 0 1366x768x24' "$0" "$build" "$output" "$project" "$work"
echo "wrote $output"
