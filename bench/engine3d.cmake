vn_bench(bench_engine3d SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/EngineHeapBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/NoiseBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine3d/GeometryBench.cpp LIBS VNCore)
