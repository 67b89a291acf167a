vn_bench(bench_timer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/timer/TimerRateBench.cpp LIBS VNCore)
