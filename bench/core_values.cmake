vn_bench(bench_core_values SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/core_values/ValueBench.cpp LIBS VNCore)
