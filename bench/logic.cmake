vn_bench(bench_logic SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/logic/LogicBench.cpp LIBS VNCore)
