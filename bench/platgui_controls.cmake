if(TARGET platgui)
  vn_bench(bench_platgui_controls SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platgui_controls/ControlsBench.cpp LIBS platgui)
endif()
