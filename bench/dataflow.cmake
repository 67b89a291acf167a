if(TARGET VNCore)
  vn_bench(bench_dataflow SOURCES ${CMAKE_CURRENT_LIST_DIR}/dataflow/DataflowBench.cpp LIBS VNCore)
endif()
