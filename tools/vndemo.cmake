# vndemo: a small window with a few child windows and text; `./run demo` plays it.
if(TARGET platgui)
  add_executable(vndemo ${CMAKE_CURRENT_LIST_DIR}/vndemo/main.cpp)
  target_link_libraries(vndemo PRIVATE platgui)
  target_include_directories(vndemo PRIVATE ${PROJECT_SOURCE_DIR})
endif()
