# The content check's table rules are tested directly (its main is left out); the tool itself
# must pass on the shipped content and fail, listing its findings, on the broken fixture.
if(TARGET test_tools_content-check)
  target_sources(test_tools_content-check PRIVATE
    ${CMAKE_SOURCE_DIR}/tools/content-check/CheckContext.cpp
    ${CMAKE_SOURCE_DIR}/tools/content-check/ContentCheck.cpp
    ${CMAKE_SOURCE_DIR}/tools/content-check/TableRules.cpp
    ${CMAKE_SOURCE_DIR}/tools/content-check/TableText.cpp)
endif()
add_test(NAME gg_content_check.ShippedContentHasNoFindings
  COMMAND gg-content-check ${CMAKE_SOURCE_DIR}/content/refdata)
add_test(NAME gg_content_check.BrokenTablesFail
  COMMAND gg-content-check ${CMAKE_CURRENT_LIST_DIR}/data/broken)
set_tests_properties(gg_content_check.BrokenTablesFail PROPERTIES WILL_FAIL TRUE)
