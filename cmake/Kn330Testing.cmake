# SPDX-FileCopyrightText: the kn330 developers
# SPDX-License-Identifier: MIT
# kn330_add_test(NAME target [TIMEOUT seconds] [LABELS label ...]
#                [ENV VAR=value ...])
#
# Registers a test executable with ctest. Every test runs offscreen and with
# COM1 to COM4 pointed at paths that do not exist, so no test can ever open a
# real serial device of the machine (on CI machines /dev/ttyS0 is the console).
# A test that needs a port points KN330_COMn at a pseudo-terminal itself.
#
# LABELS name sets of tests that CI treats on their own:
#   tsan   the tests of the threads (serial component and programming run) that
#          CI builds and runs under ThreadSanitizer; the target
#          kn330_tsan_tests builds that set.
#   paced  tests made of whole runs with the transmitter's fixed waits at
#          150 baud (seconds a run, minutes a test). Their worth is the
#          timing and the end-to-end path, which the normal build checks; the
#          sanitizer builds leave them out (ctest -LE paced), since the same
#          code runs there under the unpaced tests of the run and the port.
#   shell  tests of the shell scripts (completion in bash, zsh and fish), which
#          drive interactive shells by their replies' timing; the sanitizer
#          builds leave them out too: the programs they start are checked
#          there by their own tests.
add_custom_target(kn330_tsan_tests)

# Nothing of the machine's user reaches a test or is touched by one: each test
# has a home and XDG folders of its own under the build folder, emptied before
# every run (Qt's file dialogs keep their history there, fontconfig its
# cache), and sees only the fonts of tests/fonts/dejavu.conf (DejaVu Sans, what
# a minimal Debian has) unless its ENV names another FONTCONFIG_FILE. The
# machine's serial devices are not listed either: KN330_DEVICE_ROOT points at
# a folder that does not exist (no sysfs, no /dev, no by-id), so a window or
# kn330ctl under test lists the same nothing everywhere; a test of the listing
# builds its own tree and points the variable there.
set(KN330_TEST_HOMES ${PROJECT_BINARY_DIR}/test-homes)
set(KN330_TEST_FONTS ${PROJECT_SOURCE_DIR}/tests/fonts)
add_test(NAME kn330_test_homes
         COMMAND ${CMAKE_COMMAND} -E rm -rf ${KN330_TEST_HOMES})
set_tests_properties(kn330_test_homes PROPERTIES
  FIXTURES_SETUP kn330_test_homes)

function(kn330_add_test name target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "ENV;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set(home ${KN330_TEST_HOMES}/${name})
  add_test(NAME ${name} COMMAND ${target})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if("tsan" IN_LIST ARG_LABELS)
    add_dependencies(kn330_tsan_tests ${target})
  endif()
  set(environment
    QT_QPA_PLATFORM=offscreen
    KN330_COM1=/nonexistent/kn330-com1 KN330_COM2=/nonexistent/kn330-com2
    KN330_COM3=/nonexistent/kn330-com3 KN330_COM4=/nonexistent/kn330-com4
    KN330_DEVICE_ROOT=/nonexistent/kn330-devices
    QTEST_FUNCTION_TIMEOUT=280000
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    HOME=${home} XDG_CONFIG_HOME=${home}/.config XDG_CACHE_HOME=${home}/.cache
    XDG_DATA_HOME=${home}/.local/share XDG_STATE_HOME=${home}/.local/state
    FONTCONFIG_FILE=${KN330_TEST_FONTS}/dejavu.conf
    # The machine's locale never decides the language: the window speaks
    # Polish and kn330ctl English, unless a test's ENV says otherwise.
    LANGUAGE= LC_ALL=C.UTF-8 LC_MESSAGES= LANG=C.UTF-8
    ${ARG_ENV})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    FIXTURES_REQUIRED kn330_test_homes
    ENVIRONMENT "${environment}")
endfunction()

# kn330_add_sim_window_test(NAME target source... [LIBS lib ...] [TIMEOUT seconds]
#                           [LABELS label ...] [ENV VAR=value ...])
#
# A Qt Test of the real window against kn330-sim: the window's library, the
# answers to its modal boxes and Qt Test linked in, the simulator's path in
# KN330_SIM_PATH and the simulator built before it. LIBS adds libraries; the
# rest goes to kn330_add_test.
function(kn330_add_sim_window_test name target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;LABELS;ENV" ${ARGN})
  add_executable(${target} ${ARG_UNPARSED_ARGUMENTS})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE kn330_ui kn330_test_modal ${ARG_LIBS} Qt6::Test)
  target_compile_definitions(${target} PRIVATE KN330_SIM_PATH="$<TARGET_FILE:kn330-sim>")
  add_dependencies(${target} kn330-sim)
  set(test_args)
  if(ARG_TIMEOUT)
    list(APPEND test_args TIMEOUT ${ARG_TIMEOUT})
  endif()
  if(ARG_LABELS)
    list(APPEND test_args LABELS ${ARG_LABELS})
  endif()
  if(ARG_ENV)
    list(APPEND test_args ENV ${ARG_ENV})
  endif()
  kn330_add_test(${name} ${target} ${test_args})
endfunction()
