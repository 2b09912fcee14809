# The packer's tests link its library directly, and the command line is checked for its exit
# status: 0 when an atlas was written, 1 when nothing could be.
if(TARGET test_tools_atlas)
  target_link_libraries(test_tools_atlas PRIVATE gg_atlas_pack)
endif()
add_test(NAME gg_atlas.WritesAnAtlasFromGoodSvgs
  COMMAND gg-atlas --in ${CMAKE_CURRENT_LIST_DIR}/data/good
          --out ${CMAKE_BINARY_DIR}/atlas_cli_good --name Fixture)
add_test(NAME gg_atlas.FailsWhenNoSvgCanBeUsed
  COMMAND gg-atlas --in ${CMAKE_CURRENT_LIST_DIR}/data/broken
          --out ${CMAKE_BINARY_DIR}/atlas_cli_broken --name Fixture)
set_tests_properties(gg_atlas.FailsWhenNoSvgCanBeUsed PROPERTIES WILL_FAIL TRUE)
add_test(NAME gg_atlas.FailsWithoutAnInputFolder
  COMMAND gg-atlas --in ${CMAKE_CURRENT_LIST_DIR}/data/does_not_exist
          --out ${CMAKE_BINARY_DIR}/atlas_cli_none --name Fixture)
set_tests_properties(gg_atlas.FailsWithoutAnInputFolder PROPERTIES WILL_FAIL TRUE)
