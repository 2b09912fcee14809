# Every file of our own that the build compiles gets the project's warning set, and -Werror
# exactly when GG_WARNINGS_AS_ERRORS is on (the debug preset): a target defined where
# gg_apply_warnings() cannot see it would otherwise build without warnings unnoticed.
# Included by the build, this file registers the check; run as a script
# (cmake -DCOMMANDS=compile_commands.json -DSOURCE_DIR=<repository> -DCOMPILER=<id>
# -DAS_ERRORS=<bool> -P it) it is the check: it fails naming each file of the repository
# compiled without one of the flags, or with -Werror when warnings are not errors.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME build.own_code_compiles_with_the_warning_set
           COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${CMAKE_BINARY_DIR}/compile_commands.json
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DCOMPILER=${CMAKE_CXX_COMPILER_ID}
                   -DAS_ERRORS=${GG_WARNINGS_AS_ERRORS}
                   -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(build.own_code_compiles_with_the_warning_set PROPERTIES
                       LABELS build TIMEOUT 120)
  return()
endif()

cmake_minimum_required(VERSION 3.25)
file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
if(count EQUAL 0)
  message(FATAL_ERROR "${COMMANDS} lists no compile commands")
endif()
set(FLAGS -Wall -Wextra)
if(COMPILER STREQUAL "GNU")
  list(APPEND FLAGS -Wno-restrict)
endif()
if(AS_ERRORS)
  list(APPEND FLAGS -Werror)
endif()
set(faults "")
set(checked 0)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${json}" ${i} file)
  string(JSON command GET "${json}" ${i} command)
  if(NOT file MATCHES "^${SOURCE_DIR}/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  separate_arguments(args UNIX_COMMAND "${command}")
  foreach(flag ${FLAGS})
    if(NOT flag IN_LIST args)
      string(APPEND faults "  ${file}: no ${flag}\n")
    endif()
  endforeach()
  if(NOT AS_ERRORS AND "-Werror" IN_LIST args)
    string(APPEND faults "  ${file}: -Werror although warnings are not errors\n")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no file of ${SOURCE_DIR} in ${COMMANDS}")
endif()
if(faults)
  message(FATAL_ERROR "compiled without the project's warning set:\n${faults}")
endif()
message(STATUS "${checked} files compile with: ${FLAGS}")
