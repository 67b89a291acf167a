# The renderer: depth-only rendering of the 400-sphere scene.
vn_bench(bench_render3d SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/DepthRenderBench.cpp LIBS VNCore)
