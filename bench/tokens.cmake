if(TARGET VNCore)
  vn_bench(bench_tokens SOURCES ${CMAKE_CURRENT_LIST_DIR}/tokens/TokenTextBench.cpp LIBS VNCore)
endif()
