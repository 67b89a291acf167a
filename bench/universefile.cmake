vn_bench(bench_universe_file SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/UniverseFileBench.cpp LIBS VNCore)
