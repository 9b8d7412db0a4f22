#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, installs it on this machine, uses the installed editor as a person
# would (under Xvfb, started from another folder: a path typed in, exported through the menu
# and the save dialog), checks what it loaded and wrote, then purges the package.
#     scripts/try-package.sh [WORK_DIR]
# Needs root (apt-get). Leaves the package, the screenshots and the logs in WORK_DIR
# (a new temporary folder by default).
set -euo pipefail
filtrac_root=$(cd "$(dirname "$0")/.." && pwd)
. "$filtrac_root/scripts/deps.sh"
filtrac_install_missing "${filtrac_packages[@]}" "${filtrac_screenshot_packages[@]}" \
  "${filtrac_try_package_packages[@]}"

if [ "${FILTRAC_TRY_DISPLAY:-}" = aile ]; then
  # Under Xvfb, in an empty folder: the wing designer on the installed sample project, as the
  # menu entry starts it, then closed from outside once its window shows.
  cd "$FILTRAC_TRY_WORK/elsewhere"
  /usr/bin/filtrac-aile /usr/share/doc/filtrac/examples/wing.filtrac.toml \
    >"$FILTRAC_TRY_WORK/aile.log" 2>&1 &
  pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name 'Filtrac Aile - wing.filtrac.toml' >/dev/null
  sleep 2
  import -window root "$FILTRAC_TRY_WORK/aile.png"
  kill -0 "$pid" && echo "ok: filtrac-aile shows the sample project and is still running"
  kill "$pid"
  wait "$pid" || true
  exit 0
fi

if [ "${FILTRAC_TRY_DISPLAY:-}" = yes ]; then
  # Under Xvfb, in an empty folder: the editor, a path of four points, the export.
  cd "$FILTRAC_TRY_WORK/elsewhere"
  strace -f -e trace=openat -o "$FILTRAC_TRY_WORK/openat.log" /usr/bin/Filtrac &
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name 'Filtrac Version' | head -1)
  sleep 1
  click() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.3; }
  field() { click "$1" "$2"; xdotool key ctrl+a; xdotool type "$3"; sleep 0.2; }
  # Three clicks in the start mode ("ajouter point") add points 2 to 4; then each is typed in.
  for x in 300 400 500; do click "$x" 300; done
  points=("10 0" "10 15" "15 20")
  for i in 0 1 2; do
    read -r x y <<<"${points[$i]}"
    field 660 60 "$x"
    field 660 84 "$y"
    xdotool key Return
    sleep 0.3
    click 660 36  # the point-number field, then Home for the next point
    [ "$i" -lt 2 ] && xdotool key Home && sleep 0.3
  done
  import -window root "$FILTRAC_TRY_WORK/editor.png"
  # "Fichier", then its first enabled item, "Exporter fichier cut".
  click 26 8
  xdotool key Down Return
  sleep 1.5
  import -window root "$FILTRAC_TRY_WORK/save-dialog.png"
  xdotool key ctrl+a
  xdotool type "$FILTRAC_TRY_WORK/elsewhere/export.cut"
  xdotool key Return
  sleep 1
  # The two other modes, for their pointer shapes; then "A propos", for the record.
  click 197 30
  click 37 30
  click 175 8
  sleep 0.5
  import -window root "$FILTRAC_TRY_WORK/about.png"
  # "Fichier" / "Quiter", its last item.
  click 26 8
  xdotool key Up Return
  wait "$pid"
  exit 0
fi

work=$(realpath -m "${1:-$(mktemp -d)}")
mkdir -p "$work/elsewhere" "$work/home"
chmod 700 "$work/home"
build=$work/build-deb
echo "== building the package in $build"
cmake -S "$filtrac_root" -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/filtrac_*.deb)
dpkg-deb -I "$deb" | sed -n '/Package:/p;/Version:/p;/Depends:/p;/Recommends:/p'

echo "== installing $deb"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --install-recommends "$deb" >"$work/apt-install.log"
dpkg -s filtrac | grep '^Status:'
for id in io.github.filtrac.Filtrac io.github.filtrac.Aile; do
  desktop-file-validate /usr/share/applications/$id.desktop && echo "desktop-file-validate $id: ok"
  echo "appstreamcli $id: $(appstreamcli validate --no-net /usr/share/metainfo/$id.metainfo.xml | tail -1)"
done
for page in Filtrac filtrac-cut filtrac-wing filtrac-aile filtrac-send; do
  for lang in C fr; do
    man -L "$lang" --warnings "$page" 2>&1 >/dev/null | { ! grep .; } &&
      echo "man -L $lang $page: no warning, $(man -L "$lang" -w "$page")"
  done
done

echo "== the installed editor under Xvfb, from $work/elsewhere"
HOME=$work/home XDG_RUNTIME_DIR=$work/home LC_ALL=C.UTF-8 FILTRAC_TRY_DISPLAY=yes \
  FILTRAC_TRY_WORK=$work xvfb-run -a -s '-screen 0 1024x768x24' "$0"
printf '0 0\n10 0\n10 15\n15 20\n' | LC_ALL=C.UTF-8 filtrac-cut >"$work/expected.cut"
status=0
if cmp "$work/elsewhere/export.cut" "$work/expected.cut"; then
  echo "ok: the exported file is the expected .cut text"
else
  echo "FAILED: the exported file differs"; status=1
fi
for shape in add.cur cross.cur move.cur; do
  if grep -q "/usr/bin/../share/filtrac/bin/$shape\", O_RDONLY[^)]*) = [0-9]" "$work/openat.log"; then
    echo "ok: the pointer shape $shape was read from the installed data folder"
  else
    echo "FAILED: $shape not read"; status=1
  fi
done
if grep -q 'qtbase_fr.qm", O_RDONLY[^)]*) = [0-9]' "$work/openat.log"; then
  echo "ok: Qt's French translations were loaded"
else
  echo "FAILED: qtbase_fr.qm not loaded"; status=1
fi
echo "   (screenshots: $work/editor.png, $work/save-dialog.png, $work/about.png)"

echo "== the installed wing designer, from $work/elsewhere"
(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY filtrac-aile --version | head -1)
for example in wing sheeted wing3; do
  if (cd "$work/elsewhere" && filtrac-wing "/usr/share/doc/filtrac/examples/$example.filtrac.toml" \
    -o "$example.gcode" 2>"$work/$example.log"); then
    echo "ok: filtrac-wing cuts the installed $example.filtrac.toml"
  else
    echo "FAILED: filtrac-wing on $example.filtrac.toml: $(cat "$work/$example.log")"; status=1
  fi
done
if (cd "$work/elsewhere" && filtrac-send --version | grep -q '^filtrac-send '); then
  echo "ok: filtrac-send is installed and starts"
else
  echo "FAILED: filtrac-send does not start"; status=1
fi
type=$(XDG_DATA_DIRS=/usr/share gio info -a standard::content-type \
  /usr/share/doc/filtrac/examples/wing.filtrac.toml 2>/dev/null | sed -n 's/.*content-type: //p')
if [ "$type" = application/x-filtrac-wing ]; then
  echo "ok: the sample project is a wing project ($type)"
else
  echo "FAILED: the sample project's type is '$type'"; status=1
fi
handlers=$(XDG_DATA_DIRS=/usr/share gio mime application/x-filtrac-wing 2>/dev/null || true)
if grep -q 'io.github.filtrac.Aile.desktop' <<<"$handlers"; then
  echo "ok: the desktop opens wing projects with filtrac-aile's menu entry"
else
  echo "FAILED: no application for application/x-filtrac-wing"; status=1
fi
HOME=$work/home XDG_RUNTIME_DIR=$work/home LC_ALL=C.UTF-8 FILTRAC_TRY_DISPLAY=aile \
  FILTRAC_TRY_WORK=$work xvfb-run -a -s '-screen 0 1280x900x24' "$0" || status=1
echo "   (screenshot: $work/aile.png)"

echo "== purging"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq filtrac >"$work/apt-purge.log"
if dpkg -s filtrac >/dev/null 2>&1 || [ -e /usr/bin/Filtrac ] || [ -e /usr/bin/filtrac-aile ] ||
  [ -e /usr/share/filtrac ] || [ -e /usr/share/doc/filtrac ] ||
  [ -e /usr/share/applications/io.github.filtrac.Aile.desktop ] ||
  grep -q filtrac-wing /usr/share/mime/globs2; then
  echo "FAILED: files left after the purge"; status=1
else
  echo "ok: purged, nothing left"
fi
exit "$status"
