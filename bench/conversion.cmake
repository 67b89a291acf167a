vn_bench(bench_conversion SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/conversion/ConversionBench.cpp LIBS VNCore)
