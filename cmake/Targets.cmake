# Targets are assembled from the folder layout, so adding a source file, a test folder,
# a benchmark or a tool needs no edit here:
#   engine/**.cpp                          -> the engine library of its folder's layer (below)
#   framework refdata model scene ui sdk template /**.cpp -> gg_game (gg::game)
#   app/<name>/*.cpp                       -> executable <name>
#   tools/<name>/*.cpp                     -> executable gg-<name>
#   tests/<a>/<b>/*_test.cpp               -> test binary test_<a>_<b> (one per folder)
#   bench/<name>_bench.cpp                 -> benchmark binary bench_<name>
#
# The engine is a headless core and three backends, so a program links a window, a GPU or a
# font library only when it draws or sets text:
#   gg_engine (gg::engine)  the core: scene, resources, store, nav, interface, routines, the
#                           renderer interface and the headless platform; no window or GPU
#   gg_text   (gg::text)    text shaping and glyph rasterising (FreeType, HarfBuzz, ICU)
#   gg_sdl    (gg::sdl)     the SDL window and platform
#   gg_gles   (gg::gles)    the OpenGL ES 3 renderer
# and, apart from them, gg_heap_allocations (engine/core/HeapAllocations): the program-wide
# heap-allocation counts and the counting operator new that comes with them (see below).
# GG_ENGINE_LAYERS below names each backend's folder; every other engine folder is core. Each
# third-party library is linked by the one library that uses it, PRIVATE unless its headers
# appear in that library's headers. The core and the backends reach each other only through
# the core's interfaces (Renderer, Platform, TextLayoutEngine, GlyphSource).
#
# gg_game links the core only, and so does every program by default. A program that really
# opens a window, renders or shapes text is listed in GG_BACKEND_USERS with the backends it
# links (a new rendering test folder, tool or benchmark adds its line there). The ldd check
# of tests/build proves that the headless test binaries load none of those libraries.
#
# Test cases that run only inside a ctest fixture of their folder's .cmake file (they read
# the screenshots it makes, or need its X server) are named in GG_FIXTURE_ONLY_TESTS and are
# not registered as ordinary tests, so a normal run never reports them as skipped.

set(GG_ENGINE_LAYERS
  platform/sdl  sdl
  render/gles   gles
  render/text   text)

set(GG_BACKEND_USERS
  gravegrill               "sdl gles text"
  gg-showcase              "sdl gles text"
  gg-prefab-view           "sdl gles text"
  gg-window-shots          "sdl gles text"
  test_engine_render_gles  "sdl gles text"
  test_engine_text_render  "text"
  test_ui_shots            "sdl gles text"
  test_window              "sdl gles"
  test_ui_upgrade_shots    "sdl gles text"
  test_ui_budget           "sdl gles text"
  bench_render             "sdl gles"
  bench_world              "text"
  bench_textlayout         "text")

# binary -> gtest filter of its fixture-only cases ("*": the whole binary).
set(GG_FIXTURE_ONLY_TESTS
  test_engine_render_gles  "ShowcaseScreenshot.*"
  test_window              "*")

# Links the backends GG_BACKEND_USERS gives `target`, if any.
function(gg_link_backends target)
  list(FIND GG_BACKEND_USERS ${target} i)
  if(i GREATER_EQUAL 0)
    math(EXPR i "${i} + 1")
    list(GET GG_BACKEND_USERS ${i} backends)
    separate_arguments(backends)
    foreach(b ${backends})
      target_link_libraries(${target} PRIVATE gg::${b})
    endforeach()
  endif()
endfunction()

# The engine's sources, sorted into layers by folder.
file(GLOB_RECURSE GG_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
set(GG_ENGINE_LAYER_NAMES)
set(layers ${GG_ENGINE_LAYERS})
while(layers)
  list(POP_FRONT layers folder layer)
  list(APPEND GG_ENGINE_LAYER_NAMES ${layer})
  set(GG_ENGINE_${layer}_SOURCES ${GG_ENGINE_SOURCES})
  list(FILTER GG_ENGINE_${layer}_SOURCES INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/engine/${folder}/")
  list(FILTER GG_ENGINE_SOURCES EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/engine/${folder}/")
endwhile()

# The allocation counter replaces the global operator new, a choice for the whole program, so it
# is a library of its own. Every program links it after the C++ runtime: a program's bare use
# of operator new finds the runtime's before it reaches this library, so only a program that
# reads the counts (the game's --stats, the tests' AllocationScope) takes the replacement.
set(GG_HEAP_ALLOCATIONS_SOURCE ${CMAKE_SOURCE_DIR}/engine/core/HeapAllocations.cpp)
list(REMOVE_ITEM GG_ENGINE_SOURCES ${GG_HEAP_ALLOCATIONS_SOURCE})
add_library(gg_heap_allocations STATIC ${GG_HEAP_ALLOCATIONS_SOURCE})
target_include_directories(gg_heap_allocations PUBLIC ${CMAKE_SOURCE_DIR})
set(GG_HEAP_ALLOCATIONS_LINK stdc++ gg_heap_allocations)

add_library(gg_engine STATIC ${GG_ENGINE_SOURCES})
add_library(gg::engine ALIAS gg_engine)
target_include_directories(gg_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(gg_engine PUBLIC GG_CONTENT_DIR="${GG_CONTENT_DIR}")
target_link_libraries(gg_engine
  # engine/log/Log.h, engine/core/Math.h, engine/anim/AnimJson.h
  PUBLIC fmt::fmt glm::glm nlohmann_json::nlohmann_json
  # store, nav, number text, command line, PNG reading and writing
  PRIVATE SQLite::SQLite3 recast::Recast recast::Detour double-conversion::double-conversion
          FastFloat::fast_float CLI11::CLI11 PkgConfig::STB)

foreach(layer ${GG_ENGINE_LAYER_NAMES})
  add_library(gg_${layer} STATIC ${GG_ENGINE_${layer}_SOURCES})
  add_library(gg::${layer} ALIAS gg_${layer})
  target_link_libraries(gg_${layer} PUBLIC gg::engine)
endforeach()
target_link_libraries(gg_text PRIVATE Freetype::Freetype harfbuzz::harfbuzz ICU::uc ICU::data
  PkgConfig::STB)
target_link_libraries(gg_sdl PRIVATE SDL2::SDL2)
target_link_libraries(gg_gles PRIVATE PkgConfig::GLESV2)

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
# framework/Serialization.h
target_link_libraries(gg_game PUBLIC gg::engine nlohmann_json::nlohmann_json)

file(GLOB GG_APPS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/app/*)
foreach(dir ${GG_APPS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(srcs)
      add_executable(${name} ${srcs})
      target_link_libraries(${name} PRIVATE gg::game)
      gg_link_backends(${name})
      target_link_libraries(${name} PRIVATE ${GG_HEAP_ALLOCATIONS_LINK})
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
      target_link_libraries(gg-${name} PRIVATE gg::game CLI11::CLI11)
      gg_link_backends(gg-${name})
      target_link_libraries(gg-${name} PRIVATE ${GG_HEAP_ALLOCATIONS_LINK})
    endif()
    # A tool may add build steps of its own (the atlas packer runs at build time).
    file(GLOB extra CONFIGURE_DEPENDS ${dir}/*.cmake)
    foreach(f ${extra})
      include(${f})
    endforeach()
  endif()
endforeach()

# AllocationScope (tests/support), the tests' and benchmarks' view of the heap-allocation counts.
# Every test binary and benchmark links it and the counter after the C++ runtime, so that only
# a program that uses a scope takes the counting operator new (tests/support/linking checks it).
if(GG_BUILD_TESTS OR GG_BUILD_BENCH)
  file(GLOB GG_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(gg_test_support STATIC ${GG_TEST_SUPPORT_SOURCES})
  target_include_directories(gg_test_support PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(gg_test_support PUBLIC gg_heap_allocations)
  set(GG_TEST_SUPPORT_LINK stdc++ gg_test_support gg_heap_allocations)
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
  set(GG_HEADLESS_TESTS)  # the test binaries that link no backend
  foreach(d ${GG_TEST_DIRS})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${d})
    string(REPLACE "/" "_" name "test_${rel}")
    file(GLOB srcs CONFIGURE_DEPENDS ${d}/*.cpp)
    add_executable(${name} ${srcs})
    # stb: tests read screenshots and write fixture images.
    target_link_libraries(${name} PRIVATE gg::game GTest::gmock GTest::gtest_main PkgConfig::STB)
    gg_link_backends(${name})
    list(FIND GG_BACKEND_USERS ${name} i)
    if(i LESS 0)
      list(APPEND GG_HEADLESS_TESTS ${name})
    endif()
    target_link_libraries(${name} PRIVATE ${GG_TEST_SUPPORT_LINK})
    target_compile_definitions(${name} PRIVATE
      GG_SHARED_DIR="${GG_SHARED_DIR}" GG_TEST_DATA_DIR="${d}/data"
      GG_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set(filter "")
    list(FIND GG_FIXTURE_ONLY_TESTS ${name} i)
    if(i GREATER_EQUAL 0)
      math(EXPR i "${i} + 1")
      list(GET GG_FIXTURE_ONLY_TESTS ${i} filter)
    endif()
    # LeakSanitizer's exit-time tracer can crash (signal 11, "LeakSanitizer has encountered a
    # fatal error") while Mesa's llvmpipe worker threads are still alive, failing a test that
    # passed; binaries that drive a GL context check addresses but not leaks. The code they
    # share with the headless binaries is leak-checked there.
    set(env "")
    list(FIND GG_BACKEND_USERS ${name} i)
    if(i GREATER_EQUAL 0)
      math(EXPR i "${i} + 1")
      list(GET GG_BACKEND_USERS ${i} backends)
      if(backends MATCHES "gles")
        set(env ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
      endif()
    endif()
    if(filter STREQUAL "*")
      continue()
    elseif(filter)
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${filter}"
                           PROPERTIES LABELS ${name} ${env})
    else()
      gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name} ${env})
    endif()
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
    target_link_libraries(bench_${n} PRIVATE gg::game benchmark::benchmark)
    gg_link_backends(bench_${n})
    target_link_libraries(bench_${n} PRIVATE ${GG_TEST_SUPPORT_LINK})
    target_compile_definitions(bench_${n} PRIVATE GG_SHARED_DIR="${GG_SHARED_DIR}")
  endforeach()
endif()
