if(TARGET VNCore)
  vn_bench(bench_ide SOURCES ${CMAKE_CURRENT_LIST_DIR}/ide/WorkScreenBench.cpp LIBS VNCore platgui)
endif()
