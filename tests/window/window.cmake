# The window tests need an X server: run them under a private Xvfb (with-xvfb.sh lets the
# server pick a free display, so parallel runs do not collide; 24-bit depth for EGL).
find_program(XVFB_RUN Xvfb)
set(GG_WITH_XVFB ${CMAKE_CURRENT_LIST_DIR}/with-xvfb.sh)
# Without Xvfb the one registered test says so and reports itself skipped (the window tests
# are never registered on their own: outside Xvfb they could only skip).
if(XVFB_RUN AND TARGET test_window)
  add_test(NAME window.under_xvfb
           COMMAND ${GG_WITH_XVFB} $<TARGET_FILE:test_window>)
  set_tests_properties(window.under_xvfb PROPERTIES LABELS "window" TIMEOUT 120)
elseif(TARGET test_window)
  add_test(NAME window.under_xvfb
           COMMAND sh -c "echo 'Xvfb is not installed (scripts/setup.sh installs it): the window tests cannot run'; exit 77")
  set_tests_properties(window.under_xvfb PROPERTIES LABELS "window" SKIP_RETURN_CODE 77)
endif()

# A screenshot through a real X window (not the offscreen driver), checked like the others.
if(XVFB_RUN AND TARGET gg-showcase AND TARGET test_engine_render_gles)
  set(GG_XVFB_SHOTS ${CMAKE_BINARY_DIR}/showcase_xvfb)
  file(MAKE_DIRECTORY ${GG_XVFB_SHOTS})
  add_test(NAME window.showcase_screenshot
           COMMAND ${GG_WITH_XVFB}
                   $<TARGET_FILE:gg-showcase> meshes --screenshot ${GG_XVFB_SHOTS}/showcase_meshes.png)
  set_tests_properties(window.showcase_screenshot PROPERTIES FIXTURES_SETUP xvfb_shots LABELS "window" TIMEOUT 120)
  add_test(NAME window.showcase_check
           COMMAND $<TARGET_FILE:test_engine_render_gles> --gtest_filter=ShowcaseScreenshot.Meshes*)
  set_tests_properties(window.showcase_check PROPERTIES FIXTURES_REQUIRED xvfb_shots LABELS "window"
                       ENVIRONMENT "GG_SHOWCASE_DIR=${GG_XVFB_SHOTS}" TIMEOUT 60)
endif()
