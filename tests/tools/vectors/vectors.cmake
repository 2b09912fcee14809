# The reference cases of the number module, checked by the real tool.
add_test(NAME vectors_numbers COMMAND gg-vectors ${GG_SHARED_DIR}/vectors/numbers.tsv)

# The tool's reader, registry and checker are tested directly (its main is left out).
if(TARGET test_tools_vectors)
  target_sources(test_tools_vectors PRIVATE
    ${CMAKE_SOURCE_DIR}/tools/vectors/VectorFile.cpp
    ${CMAKE_SOURCE_DIR}/tools/vectors/VectorInputs.cpp
    ${CMAKE_SOURCE_DIR}/tools/vectors/VectorRegistry.cpp
    ${CMAKE_SOURCE_DIR}/tools/vectors/VectorChecker.cpp
    ${CMAKE_SOURCE_DIR}/tools/vectors/Evaluators.cpp
    ${CMAKE_SOURCE_DIR}/tools/vectors/TableReaderEvaluators.cpp
    ${CMAKE_SOURCE_DIR}/tools/vectors/EconomyEvaluators.cpp)
endif()
