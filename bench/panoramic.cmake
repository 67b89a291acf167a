# The panoramic tile store: the tile codec both ways, whole files, view drawing and capture.
vn_bench(bench_panoramic SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/PanoramicBench.cpp LIBS VNCore)
