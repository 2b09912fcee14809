# The project's warning set, given to our own targets only: every library, program, test and
# benchmark defined in this directory (cmake/Targets.cmake and the .cmake files it includes).
# Third-party code never gets it: the libraries come as imported targets, their headers are
# system headers, and anything built from a subdirectory of its own is not in the list.
# GG_WARNINGS_AS_ERRORS (on in the debug preset) turns the warnings into errors.
option(GG_WARNINGS_AS_ERRORS "Treat warnings in our own code as errors" OFF)

set(GG_WARNING_FLAGS -Wall -Wextra)
# GCC 12's optimiser reports impossible overlaps inside std::string's own copies (-Wrestrict on
# lengths near SIZE_MAX); the warning says nothing about our code, so it is off for GCC.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND GG_WARNING_FLAGS -Wno-restrict)
endif()
if(GG_WARNINGS_AS_ERRORS)
  list(APPEND GG_WARNING_FLAGS -Werror)
endif()

# Gives the warning set to every compiled target of the top directory; call after all of them
# are defined.
function(gg_apply_warnings)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${t} PRIVATE ${GG_WARNING_FLAGS})
    endif()
  endforeach()
endfunction()
