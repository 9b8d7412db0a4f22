#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` builds the Debian package: its dependencies found by dpkg-shlibdeps, Qt's
# platform plugins required, Qt's French translations recommended, the installed tree inside.
# Usage: package_test.sh BUILD_DIR
set -u
build=$1
. "$(dirname "$0")/checks.sh"

check "cpack -G DEB succeeds" \
  bash -c "cpack -G DEB --config '$build/CPackConfig.cmake' -B '$work' >'$work/cpack.log' 2>&1 || { cat '$work/cpack.log'; false; }"
version=$("$build/Filtrac" --version | head -1 | cut -d' ' -f2)
deb=$(ls "$work"/filtrac_*.deb 2>/dev/null | head -1)
check "the package file is named after the version ($version)" \
  test "$(basename "$deb")" = "filtrac_${version}_$(dpkg --print-architecture).deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "Package and Version" test "$(field Package) $(field Version)" = "filtrac $version"
check "dpkg-shlibdeps found Qt's libraries" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6widgets6'"
check "... Qt SerialPort's for filtrac-send" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6serialport6'"
check "... Qt Network's for the controllers on the network" \
  bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libqt6network6'"
check "... and the C++ library" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'libstdc++6'"
check "Qt's platform plugins are required" bash -c "dpkg-deb -f '$deb' Depends | grep -q 'qt6-qpa-plugins'"
check "Qt's French translations are recommended" \
  bash -c "dpkg-deb -f '$deb' Recommends | grep -q 'qt6-translations-l10n'"
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
for path in bin/Filtrac bin/filtrac-cut bin/filtrac-wing bin/filtrac-aile bin/filtrac-send \
  share/filtrac/bin/add.cur \
  share/doc/filtrac/copyright share/doc/filtrac/manuel/index.html share/doc/filtrac/manuel/en.html \
  share/doc/filtrac/examples/wing.filtrac.toml share/doc/filtrac/examples/sheeted.filtrac.toml \
  share/doc/filtrac/examples/wing3.filtrac.toml share/mime/packages/filtrac.xml \
  share/applications/io.github.filtrac.Filtrac.desktop share/applications/io.github.filtrac.Aile.desktop \
  share/metainfo/io.github.filtrac.Aile.metainfo.xml \
  share/man/{,fr/}man1/{Filtrac,filtrac-cut,filtrac-wing,filtrac-aile,filtrac-send}.1; do
  check "the package holds $prefix/$path" grep -qx ".$prefix/$path" "$work/contents"
done
check "the build's own tools are not in it" bash -c "! grep -q 'make-icons\|make-manual\|_tests' '$work/contents'"

finish_checks
