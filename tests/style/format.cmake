# Every tracked C++ file follows the repository's .clang-format.
add_test(NAME style.clang_format COMMAND ${CMAKE_SOURCE_DIR}/scripts/format.sh --check)
