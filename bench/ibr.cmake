# Image-based rendering: frames rendered into the point cache, and swarm drawings from it.
vn_bench(bench_ibr SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/IBRBench.cpp LIBS VNCore)
