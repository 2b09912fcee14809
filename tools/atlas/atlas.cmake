# The atlas packer's rasterising and packing code is a library of its own so its tests can
# link it; gg-atlas is the command-line front end.
file(GLOB GG_ATLAS_PACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pack/*.cpp)
add_library(gg_atlas_pack STATIC ${GG_ATLAS_PACK_SOURCES})
target_link_libraries(gg_atlas_pack PUBLIC gg::engine PkgConfig::RSVG PkgConfig::CAIRO PkgConfig::STB)
target_link_libraries(gg-atlas PRIVATE gg_atlas_pack CLI11::CLI11)

# Build step: the game's interface atlas, rebuilt whenever an SVG or the settings change.
# The output lands in the content root (git-ignored) where the game loads it as "Atlas/UI".
set(GG_ATLAS_UI_SRC ${CMAKE_SOURCE_DIR}/content/art/ui)
set(GG_ATLAS_UI_OUT ${CMAKE_SOURCE_DIR}/content/Atlas)
file(GLOB GG_ATLAS_UI_SVGS CONFIGURE_DEPENDS ${GG_ATLAS_UI_SRC}/*.svg)
set(GG_ATLAS_UI_DEPS ${GG_ATLAS_UI_SVGS})
if(EXISTS ${GG_ATLAS_UI_SRC}/atlas.json)
  list(APPEND GG_ATLAS_UI_DEPS ${GG_ATLAS_UI_SRC}/atlas.json)
endif()
add_custom_command(
  OUTPUT ${GG_ATLAS_UI_OUT}/UI.png ${GG_ATLAS_UI_OUT}/UI.json
  COMMAND gg-atlas --in ${GG_ATLAS_UI_SRC} --out ${GG_ATLAS_UI_OUT} --name UI
  DEPENDS gg-atlas ${GG_ATLAS_UI_DEPS}
  COMMENT "Packing the UI sprite atlas"
  VERBATIM)
add_custom_target(atlas_ui ALL DEPENDS ${GG_ATLAS_UI_OUT}/UI.png ${GG_ATLAS_UI_OUT}/UI.json)
if(TARGET gravegrill)
  add_dependencies(gravegrill atlas_ui)
endif()
