# vnnet: runs a dataflow network from a script, or lists the palette (tools/vnnet/main.cpp).
if(TARGET VNCore)
  add_executable(vnnet
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/ScriptFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/ScriptPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/ScriptRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/TestProcessors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/Usage.cpp)
  target_link_libraries(vnnet PRIVATE VNCore tool_words tool_netcheck)
  target_include_directories(vnnet PRIVATE ${PROJECT_SOURCE_DIR})
endif()
