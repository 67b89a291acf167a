vn_bench(bench_wireframe SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/WireframeBench.cpp LIBS VNCore)
