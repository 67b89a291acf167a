vn_bench(bench_platgui_drawing SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platgui_drawing/DrawingBench.cpp LIBS platgui)
