# The word splitting that teskpack's project sources and vnnet's scripts share (tools/words).
add_library(tool_words STATIC ${CMAKE_CURRENT_LIST_DIR}/words/QuotedWords.cpp)
target_include_directories(tool_words PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(tool_words PROPERTIES POSITION_INDEPENDENT_CODE ON)
