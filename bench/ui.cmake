vn_bench(bench_ui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui/PictureBench.cpp LIBS VNCore platgui)
