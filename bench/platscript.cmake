if(TARGET platscript)
  vn_bench(bench_platscript SOURCES ${CMAKE_CURRENT_LIST_DIR}/platscript/ScriptBenchmark.cpp LIBS platscript)
endif()
