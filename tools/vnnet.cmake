# vnnet: runs a dataflow network from a script, or lists the palette (tools/vnnet/main.cpp). vnnet
# itself is a launcher that holds the quit signals from the first instant; the program is
# vnnet.real beside it.
if(TARGET VNCore)
  add_executable(vnnet_real
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/ScriptFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/ScriptPage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/ScriptRunner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/TestProcessors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vnnet/Usage.cpp)
  target_link_libraries(vnnet_real PRIVATE VNCore tool_words tool_netcheck)
  target_include_directories(vnnet_real PRIVATE ${PROJECT_SOURCE_DIR})
  vn_launched_program(vnnet vnnet_real)
endif()
