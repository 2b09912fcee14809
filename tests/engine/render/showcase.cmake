# Renders each showcase screen offscreen into the build folder, then checks the images
# structurally with the ShowcaseScreenshot tests of test_engine_render_gles.
if(TARGET gg-showcase AND TARGET test_engine_render_gles)
  set(GG_SHOWCASE_DIR ${CMAKE_BINARY_DIR}/showcase)
  file(MAKE_DIRECTORY ${GG_SHOWCASE_DIR})
  foreach(scene meshes ui text)
    add_test(NAME showcase.${scene}.render
             COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                     SDL_VIDEODRIVER=offscreen
                     $<TARGET_FILE:gg-showcase> ${scene} --screenshot ${GG_SHOWCASE_DIR}/showcase_${scene}.png)
    set_tests_properties(showcase.${scene}.render PROPERTIES FIXTURES_SETUP showcase_images TIMEOUT 120)
  endforeach()
  add_test(NAME showcase.check
           COMMAND $<TARGET_FILE:test_engine_render_gles> --gtest_filter=ShowcaseScreenshot.*)
  set_tests_properties(showcase.check PROPERTIES FIXTURES_REQUIRED showcase_images
                       ENVIRONMENT "GG_SHOWCASE_DIR=${GG_SHOWCASE_DIR}" TIMEOUT 60)
endif()
