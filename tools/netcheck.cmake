# The checks that vnnet's scripts and teskpack's project sources share (tools/netcheck): the
# registered processor types and their ports, why two ports cannot be connected, number texts,
# project data texts.
if(TARGET VNCore)
  add_library(tool_netcheck STATIC
    ${CMAKE_CURRENT_LIST_DIR}/netcheck/ConnectionCheck.cpp
    ${CMAKE_CURRENT_LIST_DIR}/netcheck/ProcessorCatalogue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/netcheck/ProjectDataText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/netcheck/ValueTexts.cpp)
  target_link_libraries(tool_netcheck PUBLIC VNCore tool_words)
  target_include_directories(tool_netcheck PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(tool_netcheck PROPERTIES POSITION_INDEPENDENT_CODE ON)
endif()
