# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# What an installation holds besides the executables (their install() rules
# sit with their targets): the desktop entry and icon, the settings-file
# types, the AppStream metainfo, the man pages, bash, zsh and fish completion
# and the documentation. The Debian package (debian/) installs exactly this.
include(GNUInstallDirs)

set(_kn330_packaging ${CMAKE_CURRENT_LIST_DIR})

# Where the project lives on the web: the metainfo's homepage and the base of
# its screenshots (docs/screenshots/ published there). Set the real one before
# publishing, as the maintainer in debian/control.
set(KN330_HOMEPAGE "https://kn330.example.org/" CACHE STRING
    "The project's web page, ending in /; software centres load screenshots/*.png from it")
# AppStream's component id, the reverse of the homepage's domain.
set(KN330_APPSTREAM_ID org.example.kn330)

# The MIME types of the settings files, named once in kn330-mime.xml: the
# desktop entry opens them and the metainfo declares them.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kn330_packaging}/kn330-mime.xml)
file(READ ${_kn330_packaging}/kn330-mime.xml _kn330_mime)
string(REGEX MATCHALL "<mime-type type=\"[^\"]+\"" _kn330_mime_types "${_kn330_mime}")
list(TRANSFORM _kn330_mime_types REPLACE "<mime-type type=\"([^\"]+)\"" "\\1")
list(JOIN _kn330_mime_types ";" KN330_DESKTOP_MIME_TYPES)
string(APPEND KN330_DESKTOP_MIME_TYPES ";")
list(TRANSFORM _kn330_mime_types REPLACE "(.+)" "    <mediatype>\\1</mediatype>"
     OUTPUT_VARIABLE _kn330_mediatypes)
list(JOIN _kn330_mediatypes "\n" KN330_APPSTREAM_MEDIATYPES)

set(_kn330_generated ${PROJECT_BINARY_DIR}/packaging)
configure_file(${_kn330_packaging}/kn330.desktop.in ${_kn330_generated}/kn330.desktop @ONLY)
configure_file(${_kn330_packaging}/kn330.metainfo.xml.in
               ${_kn330_generated}/${KN330_APPSTREAM_ID}.metainfo.xml @ONLY)

install(FILES ${_kn330_generated}/kn330.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_kn330_packaging}/kn330.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The PNG sizes beside it, rendered from it by scripts/icons.
foreach(_kn330_size 48 64 128 256)
  install(FILES ${_kn330_packaging}/icons/${_kn330_size}x${_kn330_size}/kn330.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_kn330_size}x${_kn330_size}/apps)
endforeach()
install(FILES ${_kn330_packaging}/kn330-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME kn330.xml)
install(FILES ${_kn330_generated}/${KN330_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Completion where Debian's shells look for it: bash-completion's folder,
# zsh's vendor-completions (one _kn330ctl for both programs) and fish's
# vendor_completions.d.
install(FILES ${_kn330_packaging}/completions/kn330ctl ${_kn330_packaging}/completions/kn330-sim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${_kn330_packaging}/completions/_kn330ctl
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
install(FILES ${_kn330_packaging}/completions/kn330ctl.fish ${_kn330_packaging}/completions/kn330-sim.fish
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
# The documentation for users, in DOCDIR (share/doc/kn330): the user guide
# with one set of its pictures (the window as drawn, in their relative
# place), the JSON answers of kn330ctl, and what changed. The README, the
# other screenshot sets and the contributors' notes are for developers and
# stay in the source tree.
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/docs/json.md
              ${PROJECT_SOURCE_DIR}/NEWS
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/screenshots/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/screenshots
        FILES_MATCHING PATTERN "*.png" PATTERN dejavu EXCLUDE PATTERN dpi120 EXCLUDE)

# The man pages: each program's --help and --version, put into roff by
# help2man at build time, so they say what the program says (in UTF-8, for
# the window's Polish names), with the sections a help text does not hold
# (examples, environment, files, see also) from man/NAME.h2m.
find_program(KN330_HELP2MAN help2man REQUIRED)
function(kn330_man_page target summary)
  if(NOT TARGET ${target})
    return()
  endif()
  set(page ${_kn330_generated}/${target}.1)
  set(include ${_kn330_packaging}/man/${target}.h2m)
  add_custom_command(OUTPUT ${page}
    # The pages are English whatever the build machine's locale: kn330ctl
    # speaks Polish under pl_*, and LANGUAGE comes before LC_ALL.
    COMMAND ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C.UTF-8
            ${KN330_HELP2MAN} --no-info --section=1 --locale=C.UTF-8
            --name=${summary} --include=${include} --output=${page} $<TARGET_FILE:${target}>
    # The help's "Exit status:" list, which help2man leaves as a subsection
    # of OPTIONS (the last), is the page's EXIT STATUS section.
    COMMAND sed -i "s/^\\.SS \"Exit status:\"$/.SH \"EXIT STATUS\"/" ${page}
    DEPENDS ${target} ${include}
    COMMENT "Man page ${target}(1)"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
kn330_man_page(kn330 "program the KN330 radio alarm transmitter (the window)")
kn330_man_page(kn330ctl "program the KN330 radio alarm transmitter from the command line")
kn330_man_page(kn330-sim "a simulated KN330 transmitter on a pseudo-terminal")
