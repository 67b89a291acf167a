# regsvr: loads a server library and calls its registration entry.
if(TARGET platcom)
  add_executable(regsvr ${CMAKE_CURRENT_LIST_DIR}/regsvr/main.cpp)
  target_link_libraries(regsvr PRIVATE platcom)
  target_include_directories(regsvr PRIVATE ${PROJECT_SOURCE_DIR})
endif()
