#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a temporary prefix gives the tree a desktop expects, and its files pass
# their validators. Usage: install_test.sh BUILD_DIR
set -u
build=$1
. "$(dirname "$0")/checks.sh"
prefix=$work/prefix

check "cmake --install succeeds" bash -c "cmake --install '$build' --prefix '$prefix' >'$work/install.log'"
id=io.github.filtrac.Filtrac
aile=io.github.filtrac.Aile
expected=(
  bin/Filtrac bin/filtrac-cut bin/filtrac-wing bin/filtrac-aile bin/filtrac-send
  share/applications/$id.desktop share/applications/$aile.desktop
  share/doc/filtrac/copyright
  share/doc/filtrac/examples/bloc.cut share/doc/filtrac/examples/bloc.txt
  share/doc/filtrac/examples/wing.filtrac.toml share/doc/filtrac/examples/naca2412.dat
  share/doc/filtrac/examples/naca0012.dat share/doc/filtrac/examples/sheeted.filtrac.toml
  share/doc/filtrac/examples/wing3.filtrac.toml
  share/doc/filtrac/manuel/index.html share/doc/filtrac/manuel/en.html
  share/doc/filtrac/manuel/screenshot.png
  share/doc/filtrac/manuel/screenshot-aile.png share/doc/filtrac/manuel/screenshot-aile-3d.png
  share/doc/filtrac/manuel/screenshot-aile-plan.png share/doc/filtrac/manuel/screenshot-machine.png
  share/doc/filtrac/manuel/wing.svg share/doc/filtrac/manuel/sheeted.svg
  share/doc/filtrac/manuel/wing3.svg
  share/filtrac/bin/add.cur share/filtrac/bin/cross.cur share/filtrac/bin/move.cur
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/scalable/apps/$aile.svg
  share/man/man1/Filtrac.1 share/man/man1/filtrac-cut.1 share/man/man1/filtrac-wing.1
  share/man/man1/filtrac-aile.1 share/man/man1/filtrac-send.1
  share/man/fr/man1/Filtrac.1 share/man/fr/man1/filtrac-cut.1 share/man/fr/man1/filtrac-aile.1
  share/man/fr/man1/filtrac-wing.1 share/man/fr/man1/filtrac-send.1
  share/metainfo/$id.metainfo.xml share/metainfo/$aile.metainfo.xml
  share/mime/packages/filtrac.xml
)
sizes=(16 22 24 32 48 64 128 256)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
  expected+=("share/icons/hicolor/${size}x${size}/apps/$aile.png")
done
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
(cd "$prefix" && find . -type f -printf '%P\n' | sort) >"$work/installed"
check "exactly the expected files are installed" diff "$work/expected" "$work/installed"
check "the programs are executable" test -x "$prefix/bin/Filtrac" -a -x "$prefix/bin/filtrac-cut" \
  -a -x "$prefix/bin/filtrac-wing" -a -x "$prefix/bin/filtrac-aile" -a -x "$prefix/bin/filtrac-send"

for icon in $id $aile; do
  for size in "${sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    # The PNG header: 8 signature bytes, then the IHDR chunk with width and height.
    check "the ${size}px icon of $icon is ${size} x ${size}" \
      test "$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ')" = \
      " 0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
  done
  check "the SVG icon of $icon is an SVG document" grep -q '<svg xmlns="http://www.w3.org/2000/svg"' \
    "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
done
check "the editor's and the wing designer's icons differ" bash -c \
  "! cmp -s '$prefix/share/icons/hicolor/scalable/apps/$id.svg' '$prefix/share/icons/hicolor/scalable/apps/$aile.svg'"

# The window programs without a display: their answers come before any window.
for program in Filtrac filtrac-aile; do
  check "$program --version answers without a display, from another folder" bash -c \
    "cd '$work' && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= '$prefix/bin/$program' --version | grep -qx '$program [0-9.]*'"
done
version=$("$prefix/bin/Filtrac" --version | head -1 | cut -d' ' -f2)
for desktop_id in $id $aile; do
  entry=$prefix/share/applications/$desktop_id.desktop
  check "desktop-file-validate accepts $desktop_id.desktop" \
    bash -c "out=\$(desktop-file-validate '$entry' 2>&1); echo \"\$out\"; test -z \"\$out\""
  check "appstreamcli validate accepts $desktop_id.metainfo.xml" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$desktop_id.metainfo.xml"
  check "... its newest release is the programs' version ($version)" \
    bash -c "grep -m1 '<release ' '$prefix/share/metainfo/$desktop_id.metainfo.xml' | grep -q 'version=\"$version\"'"
  check "... it launches $desktop_id.desktop" grep -q "<launchable type=\"desktop-id\">$desktop_id.desktop<" \
    "$prefix/share/metainfo/$desktop_id.metainfo.xml"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  check "... its icon $icon is installed" test -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"
done
check "the editor's menu entry starts the installed program" \
  grep -qx "Exec=Filtrac" "$prefix/share/applications/$id.desktop"
check "the wing designer's menu entry shows its own icon" \
  grep -qx "Icon=$aile" "$prefix/share/applications/$aile.desktop"
check "the wing designer's menu entry opens a file with it" \
  grep -qx "Exec=filtrac-aile %f" "$prefix/share/applications/$aile.desktop"
check "... and names the wing project type" \
  grep -qx "MimeType=application/x-filtrac-wing;" "$prefix/share/applications/$aile.desktop"

cp -r "$prefix/share/mime" "$work/mime"
check "update-mime-database reads the file types" \
  bash -c "update-mime-database '$work/mime' >/dev/null 2>&1"
check "... .cut files are hot-wire paths" grep -qx 'text/x-filtrac-cut:\*\.cut' "$work/mime/globs"
check "... wing projects have their type" \
  grep -qx 'application/x-filtrac-wing:\*\.filtrac\.toml' "$work/mime/globs"
check "... and the sample wing project is one" bash -c "case wing.filtrac.toml in \
  \$(sed -n 's/^application\/x-filtrac-wing://p' '$work/mime/globs')) ;; *) false ;; esac; \
  test -f '$prefix/share/doc/filtrac/examples/wing.filtrac.toml'"

# The places compiled into the programs, relative to the prefix they were configured for.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
manual=$("$prefix/bin/Filtrac" --help | sed -n 's/^Manuel : //p')
check "the manual the help names is installed ($manual)" \
  test -f "$prefix/${manual#"$configured"/}"
for page in index.html en.html; do
  check "every picture of the manual $page is beside it" bash -c \
    "grep -o 'img src=\"[^\"]*\"' '$prefix/share/doc/filtrac/manuel/$page' | cut -d'\"' -f2 | while read -r f; do test -f '$prefix/share/doc/filtrac/manuel/'\"\$f\" || { echo \"missing: \$f\"; exit 1; }; done"
done
for pair in "filtrac-wing filtrac-aile" "filtrac-aile filtrac-wing"; do
  set -- $pair
  check "$1's manual page names $2 under SEE ALSO" bash -c \
    "sed -n '/^\.SH SEE ALSO/,/^\.SH [^S]/p' '$prefix/share/man/man1/$1.1' | grep -q '^\.BR ${2/-/\\\\-} (1)'"
done
installed_manual=$prefix/${manual#"$configured"/}
check "the manual's text is in a sans-serif face, its code in a monospace one" bash -c \
  "grep -q '<body style=\"[^\"]*font-family:[^;\"]*, sans-serif;' '$installed_manual' &&
   ! grep -q \"font-family:'\\(Sans Serif\\|monospace\\)'\" '$installed_manual'"
check "the manual's pictures fit the page's width" grep -q 'img { max-width: 100%' "$installed_manual"
check "the manual names no part it does not hold" bash -c "! grep -q 'For developers' '$installed_manual'"
check "the manual the help names is in French, the English one beside it" bash -c \
  "grep -q '<html lang=\"fr\">' '$installed_manual' && grep -q 'Le concepteur d.ailes' '$installed_manual' &&
   grep -q '<html lang=\"en\">' '${installed_manual%/*}/en.html' && grep -q 'The wing designer' '${installed_manual%/*}/en.html'"
data=$(sed -n 's/.*kDataFolderFromPrograms\[\] = "\(.*\)";/\1/p' "$build/generated/commandline/version.h")
check "the pointer shapes are in the data folder the program searches ($data)" \
  test -f "$prefix/bin/$data/bin/add.cur"
check "the installed converter turns the example into its .cut file, from another folder" \
  bash -c "cd '$work' && LC_ALL=C '$prefix/bin/filtrac-cut' '$prefix/share/doc/filtrac/examples/bloc.txt' | cmp - '$prefix/share/doc/filtrac/examples/bloc.cut'"

check "the installed wing sample gives G-code, from another folder" \
  bash -c "cd '$work' && '$prefix/bin/filtrac-wing' '$prefix/share/doc/filtrac/examples/wing.filtrac.toml' | grep -q '^G21'"

finish_checks
