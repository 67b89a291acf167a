vn_bench(bench_core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/core/ObjectModelBench.cpp LIBS VNCore)
