vn_bench(bench_platsys SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platsys/SysBench.cpp LIBS platsys)
