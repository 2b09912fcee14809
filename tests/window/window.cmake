# The window tests need an X server: run the same binary once more under a private Xvfb
# (-a picks a free display so parallel runs do not collide; 24-bit depth for EGL).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND TARGET test_window)
  add_test(NAME window.under_xvfb
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:test_window>)
  set_tests_properties(window.under_xvfb PROPERTIES LABELS "window" TIMEOUT 120)
endif()
