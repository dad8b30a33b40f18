# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# kn330's version has one home: the newest entry of debian/changelog, which is
# the Debian package's version as well (`dch -v 3.2.0` raises both). Sets
# KN330_VERSION ("3.1.0") and KN330_RELEASE_DATE ("2026-12-13", the entry's
# date); the programs get the version through kn330_version.h.
set(_kn330_changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_kn330_changelog})
file(STRINGS ${_kn330_changelog} _kn330_entry REGEX "^(kn330 \\(| -- )")
list(GET _kn330_entry 0 _kn330_head)
list(GET _kn330_entry 1 _kn330_trailer)
if(NOT _kn330_head MATCHES "^kn330 \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "debian/changelog: no version X.Y.Z in its first line: ${_kn330_head}")
endif()
set(KN330_VERSION ${CMAKE_MATCH_1})
# The trailer's date is RFC 2822: " -- Name <mail>  Sun, 13 Dec 2026 03:16:23 +0000".
if(NOT _kn330_trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: no date in the newest entry's trailer: ${_kn330_trailer}")
endif()
set(_kn330_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _kn330_months ${CMAKE_MATCH_2} _kn330_month)
math(EXPR _kn330_month "${_kn330_month} + 1")
math(EXPR _kn330_day "${CMAKE_MATCH_1}")
foreach(part _kn330_month _kn330_day)
  if(${part} LESS 10)
    set(${part} 0${${part}})
  endif()
endforeach()
set(KN330_RELEASE_DATE ${CMAKE_MATCH_3}-${_kn330_month}-${_kn330_day})
