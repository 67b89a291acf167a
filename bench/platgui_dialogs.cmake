if(TARGET platgui)
  vn_bench(bench_platgui_dialogs SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platgui_dialogs/DirectDrawBench.cpp LIBS platgui)
endif()
