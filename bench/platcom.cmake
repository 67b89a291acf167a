if(TARGET platcom)
  vn_bench(bench_platcom SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platcom/DispatchBench.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/platcom/StorageBench.cpp LIBS platcom)
endif()
