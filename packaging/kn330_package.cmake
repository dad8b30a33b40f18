# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# What an installation holds besides the executables (their install() rules
# sit with their targets): the desktop entry, the icon and the documentation;
# and the Debian package built from it all with `cpack -G DEB`.
include(GNUInstallDirs)

set(_kn330_packaging ${CMAKE_CURRENT_LIST_DIR})

install(FILES ${_kn330_packaging}/kn330.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_kn330_packaging}/kn330.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# DOCDIR is share/doc/kn330; the guide's pictures keep their relative place.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/guide.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots DESTINATION ${CMAKE_INSTALL_DOCDIR}
        FILES_MATCHING PATTERN "*.png")

set(KN330_PACKAGE_CONTACT "kn330 maintainers <kn330@localhost>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kn330)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KN330_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programs the KN330 radio alarm transmitter over a serial line")
set(CPACK_PACKAGE_DESCRIPTION
    "kn330 sets the parameters and the radio frequency of the KN330 alarm transmitter \
(LARS octal, LARS1 decimal, MILCOL D, Centurion NR4-K3, Centurion MULTI) over a serial \
line at 150 baud. The window is in Polish. kn330-sim simulates a transmitter on a \
pseudo-terminal; kn330ctl does the same work from the command line.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The Qt 6 libraries, found by dpkg-shlibdeps from what the executables link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The platform plugins (xcb) are loaded at run time, out of shlibdeps' sight;
# some releases ship them apart from libqt6gui6.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
include(CPack)
