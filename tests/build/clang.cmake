# The reference-data loader compiles with clang 14 under AddressSanitizer and
# UndefinedBehaviorSanitizer, as a libFuzzer build needs: clang 14 cannot assemble a coroutine
# template instance or a free coroutine under -fsanitize=function (see BaseRefDataMgr.h).
# Registered only where clang++-14 is installed; one translation unit, a few seconds.
find_program(GG_CLANG14 clang++-14)
if(GG_CLANG14)
  foreach(src refdata/RefDataMgr.cpp refdata/BaseRefDataMgr.cpp)
    get_filename_component(n ${src} NAME_WE)
    add_test(NAME build.clang14_compiles_${n}
             COMMAND ${GG_CLANG14} -std=c++20 -fsanitize=address,undefined -I${CMAKE_SOURCE_DIR}
                     -DGG_CONTENT_DIR="${GG_CONTENT_DIR}" -c ${CMAKE_SOURCE_DIR}/${src}
                     -o ${CMAKE_BINARY_DIR}/clang14_${n}.o)
    set_tests_properties(build.clang14_compiles_${n} PROPERTIES LABELS build TIMEOUT 120)
  endforeach()
endif()
