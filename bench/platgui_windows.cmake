if(TARGET platgui)
  vn_bench(bench_platgui_windows SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platgui_windows/WindowsBench.cpp LIBS platgui)
endif()
