# The renderer: depth-only rendering of the 400-sphere scene, and whole frames of the built-in scenes.
vn_bench(bench_render3d SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/DepthRenderBench.cpp LIBS VNCore)
vn_bench(bench_renderer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/RendererBench.cpp LIBS VNCore)
