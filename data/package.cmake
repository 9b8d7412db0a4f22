# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack -G DEB` in a build configured with -DCMAKE_INSTALL_PREFIX=/usr
# (the places the programs look for their files are fixed at configure time).
set(FILTRAC_HOMEPAGE "https://github.com/filtrac/filtrac")
set(FILTRAC_PACKAGER "The Filtrac developers <filtrac@users.noreply.github.com>"
  CACHE STRING "The Debian package's Maintainer field: name <e-mail>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME filtrac)
set(CPACK_PACKAGE_VENDOR "The Filtrac developers")
set(CPACK_PACKAGE_CONTACT ${FILTRAC_PACKAGER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the cutting path of a hot-wire foam cutter")
set(CPACK_PACKAGE_DESCRIPTION
  "Filtrac draws the cutting path of a four-axis hot-wire foam cutter as a polyline in\n\
millimetres on a grid, edits it with the mouse and the keyboard, and exports it as .cut\n\
text for the machine-control software. Its interface is in French.\n\
.\n\
filtrac-cut turns a list of points into the same text on the command line;\n\
filtrac-wing cuts a tapered wing panel from two airfoils into G-code, .cut text or SVG,\n\
filtrac-aile designs the panel in a window, with the cut simulated, and filtrac-send\n\
streams the G-code to a GRBL controller, turning the wire off on every pause, stop,\n\
error, alarm or lost connection.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${FILTRAC_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugins are loaded at run time, where shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The French of Qt's own dialogs and buttons, and the face the windows were laid out for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
