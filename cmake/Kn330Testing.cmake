# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# kn330_add_test(NAME target [ENV VAR=value ...])
#
# Registers a test executable with ctest. Every test runs offscreen and with
# COM1 to COM4 pointed at paths that do not exist, so no test can ever open a
# real serial device of the machine (on CI machines /dev/ttyS0 is the console).
# A test that needs a port points KN330_COMn at a pseudo-terminal itself.
function(kn330_add_test name target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KN330_COM1=/nonexistent/kn330-com1;KN330_COM2=/nonexistent/kn330-com2;KN330_COM3=/nonexistent/kn330-com3;KN330_COM4=/nonexistent/kn330-com4;QTEST_FUNCTION_TIMEOUT=120000;ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;${ARG_ENV}")
endfunction()
