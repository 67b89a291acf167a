# What teskpack's project sources and vnnet's scripts share (tools/words): the word splitting,
# the warning for a character the engine's code page lacks, the code and
# string literals of a line of VBScript, reading a text file, and writing a line on standard
# error in one piece.
add_library(tool_words STATIC
  ${CMAKE_CURRENT_LIST_DIR}/words/QuotedWords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/words/LostCharacters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/words/ScriptLineText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/words/TextFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/words/WholeLine.cpp)
target_include_directories(tool_words PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tool_words PUBLIC platsys)
set_target_properties(tool_words PROPERTIES POSITION_INDEPENDENT_CODE ON)
