vn_bench(bench_registry SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/registry/RegistryBench.cpp LIBS platsys)
