#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws a wing rib in the real editor under Xvfb and saves the window as the README's picture.
#     scripts/make-screenshot.sh [FILTRAC [OUTPUT]]
# FILTRAC defaults to build/Filtrac, OUTPUT to doc/screenshot.png. Needs xvfb, xdotool and
# imagemagick (installed when missing, like the build's packages).
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")/.." && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing "${filtrac_screenshot_packages[@]}"
program=$(realpath "${1:-$filtrac_root/build/Filtrac}")
output=$(realpath -m "${2:-$filtrac_root/doc/screenshot.png}")

# The clicks, in window pixels: a lead-in, then a NACA 0018 section of 100 mm chord (the
# editor starts at 4 pixels a millimetre, its origin near the window's bottom-left corner).
points=$(awk 'BEGIN {
  x0 = 216; y0 = 269; chord = 400; n = 24; pi = atan2(0, -1)
  print x0 - 40, y0
  for (i = 0; i <= n; i++) { x = (1 - cos(pi * i / n)) / 2; pts[i] = x }
  for (s = -1; s <= 1; s += 2)
    for (j = 0; j <= n; j++) {
      i = (s < 0) ? j : n - j
      x = pts[i]
      t = 5 * 0.18 * (0.2969 * sqrt(x) - 0.126 * x - 0.3516 * x^2 + 0.2843 * x^3 - 0.1036 * x^4)
      if ((s < 0 && j > 0) || (s > 0 && j > 0 && j < n)) printf "%d %d\n", x0 + chord * x, y0 + s * chord * t
      else if (s < 0 && j == 0) printf "%d %d\n", x0, y0
    }
  print x0 - 40, y0
}')

drive() {
  "$program" &
  local pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name 'Filtrac Version' | head -1)
  sleep 1
  # The editor starts in "ajouter point" mode: each left click adds a point.
  while read -r x y; do
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.1
    xdotool click 1
    sleep 0.1
  done <<<"$points"
  sleep 0.5
  import -window "$window" "$output"
  kill "$pid"
}

if [ "${FILTRAC_SCREENSHOT_DISPLAY:-}" = yes ]; then
  drive
  exit
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Again under Xvfb, with a home of its own so the working copy of the cut data goes nowhere.
HOME=$work XDG_RUNTIME_DIR=$work FILTRAC_SCREENSHOT_DISPLAY=yes \
  xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$program" "$output"
echo "wrote $output"
