# The headless test binaries load no window, GPU or font library: ldd lists every shared
# library a binary would load, and the check fails naming each binary and the libraries of
# that stack it found. Covers every test binary that GG_BACKEND_USERS gives no backend,
# except the atlas packer's (it rasterises SVGs through librsvg and cairo, which load
# FreeType and the X libraries themselves).
set(GG_LINK_CHECKED ${GG_HEADLESS_TESTS})
list(REMOVE_ITEM GG_LINK_CHECKED test_tools_atlas)
set(GG_LINK_CHECK_FILES)
foreach(t ${GG_LINK_CHECKED})
  list(APPEND GG_LINK_CHECK_FILES $<TARGET_FILE:${t}>)
endforeach()
if(GG_LINK_CHECK_FILES)
  add_test(NAME build.headless_tests_link_no_window_gpu_or_font_library
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/check-headless-links.sh ${GG_LINK_CHECK_FILES})
  set_tests_properties(build.headless_tests_link_no_window_gpu_or_font_library PROPERTIES
                       LABELS build TIMEOUT 120)
endif()
