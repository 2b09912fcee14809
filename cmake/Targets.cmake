# Targets are assembled from the folder layout, so adding a source file, a test folder,
# a benchmark or a tool needs no edit here:
#   engine/**.cpp                          -> gg_engine (gg::engine)
#   framework refdata model scene ui sdk template /**.cpp -> gg_game (gg::game)
#   app/<name>/*.cpp                       -> executable <name>
#   tools/<name>/*.cpp                     -> executable gg-<name>
#   tests/<a>/<b>/*_test.cpp               -> test binary test_<a>_<b> (one per folder)
#   bench/<name>_bench.cpp                 -> benchmark binary bench_<name>

set(GG_ENGINE_LIBS
  SQLite::SQLite3 nlohmann_json::nlohmann_json fmt::fmt spdlog::spdlog glm::glm
  double-conversion::double-conversion FastFloat::fast_float
  SDL2::SDL2 PkgConfig::GLESV2 PkgConfig::EGL Freetype::Freetype harfbuzz::harfbuzz
  ICU::uc ICU::i18n ICU::data PkgConfig::STB
  recast::Recast recast::Detour recast::DetourCrowd tweeny::tweeny Threads::Threads)

file(GLOB_RECURSE GG_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
add_library(gg_engine STATIC ${GG_ENGINE_SOURCES})
add_library(gg::engine ALIAS gg_engine)
target_include_directories(gg_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gg_engine PUBLIC ${GG_ENGINE_LIBS})
target_compile_definitions(gg_engine PUBLIC GG_CONTENT_DIR="${GG_CONTENT_DIR}")

set(GG_GAME_SOURCES)
foreach(dir framework refdata model scene ui sdk template)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND GG_GAME_SOURCES ${srcs})
endforeach()
if(NOT GG_GAME_SOURCES)
  set(GG_GAME_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endif()
add_library(gg_game STATIC ${GG_GAME_SOURCES})
add_library(gg::game ALIAS gg_game)
target_link_libraries(gg_game PUBLIC gg::engine)

file(GLOB GG_APPS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/app/*)
foreach(dir ${GG_APPS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(srcs)
      add_executable(${name} ${srcs})
      target_link_libraries(${name} PRIVATE gg::game)
    endif()
    file(GLOB extra CONFIGURE_DEPENDS ${dir}/*.cmake)
    foreach(f ${extra})
      include(${f})
    endforeach()
  endif()
endforeach()

file(GLOB GG_TOOLS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tools/*)
foreach(dir ${GG_TOOLS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(srcs)
      add_executable(gg-${name} ${srcs})
      target_link_libraries(gg-${name} PRIVATE gg::game PkgConfig::RSVG PkgConfig::CAIRO)
    endif()
    # A tool may add build steps of its own (the atlas packer runs at build time).
    file(GLOB extra CONFIGURE_DEPENDS ${dir}/*.cmake)
    foreach(f ${extra})
      include(${f})
    endforeach()
  endif()
endforeach()

# Heap-allocation counting shared by the tests and the benchmarks (tests/support). Every test
# binary and benchmark links it, after the C++ runtime: the object that holds the counter also
# replaces the global operator new, and a program's bare use of operator new must find the
# runtime's before it reaches this library, so that only a program that uses the counter takes
# the replacement.
if(GG_BUILD_TESTS OR GG_BUILD_BENCH)
  file(GLOB GG_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(gg_test_support STATIC ${GG_TEST_SUPPORT_SOURCES})
  target_include_directories(gg_test_support PUBLIC ${CMAKE_SOURCE_DIR})
  set(GG_TEST_SUPPORT_LINK stdc++ gg_test_support)
endif()

if(GG_BUILD_TESTS)
  enable_testing()
  include(GoogleTest)
  file(GLOB_RECURSE GG_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
  set(GG_TEST_DIRS)
  foreach(src ${GG_TEST_SOURCES})
    get_filename_component(d ${src} DIRECTORY)
    list(APPEND GG_TEST_DIRS ${d})
  endforeach()
  list(REMOVE_DUPLICATES GG_TEST_DIRS)
  foreach(d ${GG_TEST_DIRS})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" name "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE gg::game GTest::gmock GTest::gtest_main
      ${GG_TEST_SUPPORT_LINK})
    target_compile_definitions(${name} PRIVATE
      GG_SHARED_DIR="${GG_SHARED_DIR}" GG_TEST_DATA_DIR="${d}/data"
      GG_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
  endforeach()
  # Folders may add non-gtest checks (a tool run on a data file, a process test).
  file(GLOB_RECURSE GG_EXTRA_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cmake)
  foreach(f ${GG_EXTRA_TESTS})
    include(${f})
  endforeach()
endif()

if(GG_BUILD_BENCH)
  file(GLOB GG_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
  foreach(src ${GG_BENCH_SOURCES})
    get_filename_component(n ${src} NAME_WE)
    string(REGEX REPLACE "_bench$" "" n ${n})
    add_executable(bench_${n} ${src})
    target_link_libraries(bench_${n} PRIVATE gg::game benchmark::benchmark ${GG_TEST_SUPPORT_LINK})
    target_compile_definitions(bench_${n} PRIVATE GG_SHARED_DIR="${GG_SHARED_DIR}")
  endforeach()
endif()
