# The window pictures are taken by the tool's own code (its main is left out).
if(TARGET test_ui_shots)
  target_sources(test_ui_shots PRIVATE ${CMAKE_SOURCE_DIR}/tools/window-shots/WindowShots.cpp)
endif()
