#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A new user's session with the built wing designer under Xvfb, driven by xdotool: start it,
# open a copy of the sample through the file dialog, change the tip chord, run the
# simulation, save, export G-code through the dialog, compare it with filtrac-wing's, and
# meet the unsaved-changes question. A screenshot is kept at each step.
#     scripts/try-aile.sh [BUILD [OUTPUT_FOLDER]]
# BUILD defaults to build/, OUTPUT_FOLDER to a new temporary folder (printed at the end).
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")/.." && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing "${filtrac_screenshot_packages[@]}"
build=$(realpath "${1:-$filtrac_root/build}")
out=$(realpath -m "${2:-$(mktemp -d)}")

session() {
  local proj=$out/projet shots=$out/captures
  rm -rf "$proj" "$shots" && mkdir -p "$proj" "$shots"
  cp "$filtrac_root"/examples/{naca2412.dat,naca0012.dat} "$proj/"
  cp "$filtrac_root"/examples/wing.filtrac.toml "$proj/wing.toml"
  shot() { sleep 0.7; import -window root "$shots/$1"; echo "capture: $shots/$1"; }
  "$build/filtrac-aile" &
  local pid=$!
  local win
  win=$(xdotool search --sync --onlyvisible --name 'Filtrac Aile' | head -1)
  sleep 1
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
  shot 1-demarrage.png
  # Ctrl+O, the project's name typed into the file dialog. On a 1366 x 768 screen the window
  # is 1200 x 720: the tip chord field is at (300, 712), the simulation slider at y = 605.
  xdotool key --window "$win" ctrl+o
  sleep 1.5
  shot 2-dialogue-ouvrir.png
  xdotool type --delay 20 "$proj/wing.toml"
  xdotool key Return
  sleep 1.5
  shot 3-projet-ouvert.png
  xdotool mousemove --window "$win" 300 712 click 1
  xdotool key ctrl+a
  xdotool type --delay 30 "120"
  xdotool key Return
  sleep 1
  shot 4-corde-saumon-120.png
  xdotool mousemove --window "$win" 855 605 click 1
  sleep 0.3
  xdotool key --window "$win" F5
  sleep 3
  xdotool key --window "$win" F5
  shot 5-simulation.png
  xdotool key --window "$win" ctrl+s
  sleep 0.5
  xdotool key --window "$win" ctrl+e
  sleep 1.5
  xdotool key ctrl+a
  xdotool type --delay 20 "$out/aile.gcode"
  shot 6-dialogue-export.png
  xdotool key Return
  sleep 1
  shot 7-exporte.png
  xdotool mousemove --window "$win" 300 712 click 1
  xdotool key ctrl+a
  xdotool type --delay 30 "130"
  xdotool key Return
  sleep 0.7
  xdotool key --window "$win" ctrl+q
  sleep 1
  shot 8-question-modifications.png
  xdotool key Escape
  sleep 0.5
  if xdotool search --onlyvisible --name 'Filtrac Aile' >/dev/null; then
    echo "ok: Escape (Annuler) leaves the window open"
  else
    echo "FAILED: the window closed on Annuler"
    exit 1
  fi
  kill "$pid"
  "$build/filtrac-wing" "$proj/wing.toml" >"$out/wing.gcode"
  if cmp "$out/aile.gcode" "$out/wing.gcode"; then
    echo "ok: the exported G-code is filtrac-wing's, byte for byte ($(wc -c <"$out/aile.gcode") bytes)"
  else
    echo "FAILED: the exported G-code differs from filtrac-wing's"
    exit 1
  fi
  grep -q '^chord = 120' "$proj/wing.toml" && echo "ok: the saved project has the tip chord 120"
}

if [ "${FILTRAC_TRY_DISPLAY:-}" = yes ]; then
  session
  exit
fi
mkdir -p "$out"
HOME=$out XDG_RUNTIME_DIR=$out XDG_CONFIG_HOME=$out FILTRAC_TRY_DISPLAY=yes \
  xvfb-run -a -s '-screen 0 1366x768x24' "$0" "$build" "$out" 2> >(grep -v propagateSizeHints >&2)
echo "in $out"
